// The page 职业信息: the shown person's occupation, labelled by occupation type.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class OccupationPage; }

namespace nexalia::people {

class OccupationPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit OccupationPage(const PageContext &context, QWidget *parent = nullptr);
    ~OccupationPage() override;

    QWidget *page_shown(bool edit_mode) override;
//EXTRA_PUBLIC

private:
    std::unique_ptr<Ui::OccupationPage> ui;
};

} // namespace nexalia::people
