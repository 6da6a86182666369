// The page 相关资料: the files related to the shown person, listed with thumbnails.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class MaterialsPage; }

namespace nexalia::people {

class MaterialsPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit MaterialsPage(const PageContext &context, QWidget *parent = nullptr);
    ~MaterialsPage() override;

    QWidget *page_shown(bool edit_mode) override;
//EXTRA_PUBLIC

private:
    std::unique_ptr<Ui::MaterialsPage> ui;
};

} // namespace nexalia::people
