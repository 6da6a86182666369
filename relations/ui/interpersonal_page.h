// The page 人际处理: plans, evaluations and the user's own relation energy.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <memory>

namespace Ui { class InterpersonalPage; }

namespace nexalia::relations {

class InterpersonalPage : public people::MainPage, public people::RecordPart {
    Q_OBJECT

public:
    explicit InterpersonalPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~InterpersonalPage() override;

    QWidget *page_shown(bool edit_mode) override;
    // Hides the panel of the user's own relation energy (a person is shown,
    // a library opened or created, edit mode entered).
    void hide_my_relation_energy();

private:
    std::unique_ptr<Ui::InterpersonalPage> ui;
};

} // namespace nexalia::relations
