// The page 打印: the field and picture selection grids and the printed sheets.
#pragma once

#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class PrintPage; }

namespace nexalia::printing {

class PrintPage : public people::MainPage {
    Q_OBJECT

public:
    explicit PrintPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~PrintPage() override;

    QWidget *page_shown(bool edit_mode) override;
    // Fills the field and picture grids again (the window was resized, the page shown).
    void refill_grids();

private:
    std::unique_ptr<Ui::PrintPage> ui;
};

} // namespace nexalia::printing
