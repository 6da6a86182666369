// The page 一般信息: names, contact numbers and addresses, birthday, photo and notes of the shown person.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class GeneralPage; }

namespace nexalia::people {

class GeneralPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit GeneralPage(const PageContext &context, QWidget *parent = nullptr);
    ~GeneralPage() override;

    QWidget *page_shown(bool edit_mode) override;
    // Shows a gender set from the tree (1 male, 2 female) without treating it as an edit.
    void show_gender(int gender);

private:
    std::unique_ptr<Ui::GeneralPage> ui;
};

} // namespace nexalia::people
