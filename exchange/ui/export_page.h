// The page 导出: the export selection and the Excel and CSV export.
#pragma once

#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class ExportPage; }

namespace nexalia::exchange {

class ExportPage : public people::MainPage {
    Q_OBJECT

public:
    explicit ExportPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~ExportPage() override;

    QWidget *page_shown(bool edit_mode) override;
//EXTRA_PUBLIC

private:
    std::unique_ptr<Ui::ExportPage> ui;
};

} // namespace nexalia::exchange
