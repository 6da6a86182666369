// The page 搜索: the keyword search over the library and its result list.
#pragma once

#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class SearchPage; }

namespace nexalia::search {

class SearchPage : public people::MainPage {
    Q_OBJECT

public:
    explicit SearchPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~SearchPage() override;

    QWidget *page_shown(bool edit_mode) override;
//EXTRA_PUBLIC

private:
    std::unique_ptr<Ui::SearchPage> ui;
};

} // namespace nexalia::search
