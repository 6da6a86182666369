// The page 个人信息: the shown person's personal data.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class PersonalPage; }

namespace nexalia::people {

class PersonalPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit PersonalPage(const PageContext &context, QWidget *parent = nullptr);
    ~PersonalPage() override;

    QWidget *page_shown(bool edit_mode) override;
    // Shows a gender set from the tree (1 male, 2 female) without treating it as an edit.
    void show_gender(int gender);

private:
    std::unique_ptr<Ui::PersonalPage> ui;
};

} // namespace nexalia::people
