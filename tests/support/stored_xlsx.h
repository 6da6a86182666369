// A workbook made from the XML of its worksheet, shared strings and styles:
// the other parts are fixed, and every part is stored uncompressed with its
// right checksum, so that what a reader sees is exactly that XML (an empty
// part is left out, its relationship stays). Header
// only; a user links libzip.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <cstdio>

#include <zip.h>

namespace nexalia::test_workbooks {

inline QByteArray stored_xlsx(const QByteArray &sheet, const QByteArray &shared_strings = {},
                              const QByteArray &styles = {}) {
    static const QByteArray kContentTypes =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
    static const QByteArray kRootRels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
        R"(</Relationships>)";
    static const QByteArray kWorkbook =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="名单" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    static const QByteArray kWorkbookRels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    // Each part's bytes must stay in place until the archive is closed.
    const QList<QPair<const char *, const QByteArray *>> parts = {
        {"[Content_Types].xml", &kContentTypes},
        {"_rels/.rels", &kRootRels},
        {"xl/workbook.xml", &kWorkbook},
        {"xl/_rels/workbook.xml.rels", &kWorkbookRels},
        {"xl/worksheets/sheet1.xml", &sheet},
        {"xl/sharedStrings.xml", &shared_strings},
        {"xl/styles.xml", &styles},
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    QByteArray out;
    if (!buffer) {
        zip_error_fini(&error);
        return out;
    }
    zip_source_keep(buffer); // the archive's close would free it, and the bytes are read from it after
    if (zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error)) {
        bool added = true;
        for (const auto &[name, bytes] : parts) {
            if (bytes->isEmpty()) // a part left out: an empty one would be damaged XML
                continue;
            zip_source_t *part = zip_source_buffer(archive, bytes->constData(), zip_uint64_t(bytes->size()), 0);
            const zip_int64_t index = part ? zip_file_add(archive, name, part, ZIP_FL_OVERWRITE) : -1;
            if (index < 0) {
                zip_source_free(part);
                added = false;
                break;
            }
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (!added || zip_close(archive) != 0)
            zip_discard(archive);
        else if (zip_source_open(buffer) == 0) {
            zip_source_seek(buffer, 0, SEEK_END);
            out.resize(qsizetype(zip_source_tell(buffer)));
            zip_source_seek(buffer, 0, SEEK_SET);
            if (zip_source_read(buffer, out.data(), zip_uint64_t(out.size())) != out.size())
                out.clear();
            zip_source_close(buffer);
        }
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

} // namespace nexalia::test_workbooks
