/*
 * Checks the relation-evaluation rules against fixed tables of level texts and expected numbers
 * and labels. The two helpers build a scale-to-text map and wrap it in an EvaluatedRecord. Each
 * test feeds these into one entry point: per-scale position and weight lookup, one person's energy
 * and benefit texts, the summary over a record list, the advice text per intention, the cells of
 * one evaluation row, and the star-level cell and combo mapping. The tests share no state; each
 * builds its input from literals.
 */
#include "relations/evaluation.h"
#include "relations/star_level.h"

#include <gtest/gtest.h>

using namespace nexalia::relations;
using S = EvaluationScale;

namespace {

// Assigns each pair through operator[], so if a scale appears twice the later text is the one
// kept. Scales left out stay unassigned, and an entirely empty result is what relation_level_cells
// reports as 无数据.
LevelTexts levels(std::initializer_list<std::pair<S, const char16_t *>> set) {
    LevelTexts l;
    for (const auto &[scale, text] : set)
        l[scale] = QString::fromUtf16(text);
    return l;
}

// Fills EvaluatedRecord by brace initialisation, so the arguments must follow its member order:
// number, item name, 0 for the third member, then the levels. Only the owner record in the summary
// test overrides the default name.
EvaluatedRecord record(qint32 number, const LevelTexts &l, const QString &item_name = QStringLiteral("某人")) {
    return {number, item_name, 0, l};
}

} // namespace

// Position -1 means the text is not one of the scale's levels, yet such texts still get a weight:
// 0 for Business and Interpersonal, 6 for Helpfulness and 10000 for Relationship. An unset
// relationship therefore weighs the same as 毫无关系.
TEST(EvaluationScales, PositionsAndWeights) {
    struct Case {
        S scale;
        QString text;
        int position, weight;
    };
    // Lookup is exact: the ASCII '>' form of a Business level and a Helpfulness text with a
    // trailing space both miss, so input is not normalised. Weights do not follow position
    // strictly: Power positions 13 and 16 both weigh 180, and 弱势者 at Interpersonal position 5
    // weighs -30, the only negative weight in this table.
    const Case cases[] = {
        {S::Power, QStringLiteral("国家级正职"), 0, 60000},
        {S::Power, QStringLiteral("大型企事业单位正职"), 4, 10000},
        {S::Power, QStringLiteral("省部级副职"), 3, 8000},
        {S::Power, QStringLiteral("小型企事业单位副职"), 13, 180},
        {S::Power, QStringLiteral("一般企事业单位正职"), 16, 180},
        {S::Power, QStringLiteral("一般人员"), 19, 0},
        {S::Business, QStringLiteral("＞30万元/月"), 8, 10000},
        {S::Business, QStringLiteral(">30万元/月"), -1, 0},
        {S::Technical, QStringLiteral("辅助"), 5, 10},
        {S::Interpersonal, QStringLiteral("弱势者"), 5, -30},
        {S::Interpersonal, QStringLiteral("不活跃"), 4, 0},
        {S::Interpersonal, QString(), -1, 0},
        {S::Credit, QStringLiteral("失信"), 4, 500},
        {S::Helpfulness, QStringLiteral("愿意助人"), 2, 3},
        {S::Helpfulness, QString(), -1, 6},
        {S::Helpfulness, QStringLiteral("乐于助人 "), -1, 6},
        {S::Debt, QStringLiteral("负债500万元以上"), 9, 3000},
        {S::Illegality, QStringLiteral("较轻刑事违法风险"), 2, 350},
        {S::Illegality, QStringLiteral("较轻民事违法"), 5, 400},
        {S::Relationship, QStringLiteral("毫无关系"), 6, 10000},
        {S::Relationship, QString(), -1, 10000},
        {S::Relationship, QStringLiteral("亲密无间"), 0, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(level_position(c.scale, c.text), c.position) << c.text.toStdString();
        EXPECT_EQ(level_weight(c.scale, c.text), c.weight) << c.text.toStdString();
    }
    // Indexed by int(scale), so every scale that all_scales yields must have an enum value below
    // nine, the length of this list.
    const int counts[] = {20, 9, 7, 6, 5, 6, 10, 9, 7};
    for (S scale : all_scales())
        EXPECT_EQ(level_texts(scale).size(), counts[int(scale)]);
    EXPECT_EQ(int(helpfulness_level_weight(QStringLiteral("愿意助人"))), 3);
    EXPECT_EQ(scale_field_name(S::Illegality), QStringLiteral("违法风险"));
}

// With own energy 0 the benefit is a word chosen by sign (有益, 无害, 有害); with a nonzero own energy
// it becomes a signed percentage with one decimal. The energy text joins a class word to the
// weight total: 超人 at 60000 and 10000, 强人 at 1000, 能人 at 280 and 200, 常人 at 150 and 10, 弱势 at 0. A
// negative total, as 弱势者 alone at -30, gives an empty energy text.
TEST(RelationEnergy, ExamplesAndClasses) {
    struct Case {
        LevelTexts levels;
        int own_energy;
        QString energy_text, benefit_text;
    };
    const Case cases[] = {
        {levels({{S::Power, u"国家级正职"}}), 0, QStringLiteral("超人60000"), QStringLiteral("有益")},
        {levels({{S::Power, u"国家级正职"}}), 500, QStringLiteral("超人60000"), QStringLiteral("0.2%")},
        {LevelTexts(), 0, QStringLiteral("弱势0"), QStringLiteral("无害")},
        {LevelTexts(), 300, QStringLiteral("弱势0"), QStringLiteral("0%")},
        {levels({{S::Interpersonal, u"弱势者"}}), 0, QString(), QStringLiteral("有害")},
        // A tiny loss rounds to zero, shown without a sign.
        {levels({{S::Interpersonal, u"弱势者"}}), 3000, QString(), QStringLiteral("0%")},
        {levels({{S::Interpersonal, u"人际领袖"},
                 {S::Credit, u"失信"},
                 {S::Debt, u"负债10万～50万元"},
                 {S::Illegality, u"较轻民事违法风险"},
                 {S::Helpfulness, u"没助人意愿"},
                 {S::Relationship, u"相互熟悉"}}),
         3000, QStringLiteral("强人1000"), QStringLiteral("-13.9%")},
        {levels({{S::Power, u"乡科级正职"},
                 {S::Business, u"＜1千元/月"},
                 {S::Technical, u"初级"},
                 {S::Interpersonal, u"活跃分子"},
                 {S::Credit, u"基本守信"},
                 {S::Helpfulness, u"乐于助人"},
                 {S::Debt, u"负债1千元以下"},
                 {S::Illegality, u"无违法风险"},
                 {S::Relationship, u"联系密切"}}),
         300, QStringLiteral("能人280"), QStringLiteral("14.4%")},
        // Exactly on a class bound: the higher class.
        {levels({{S::Business, u"＞30万元/月"}}), 0, QStringLiteral("超人10000"), QStringLiteral("有益")},
        {levels({{S::Technical, u"特级"}}), 0, QStringLiteral("强人1000"), QStringLiteral("有益")},
        {levels({{S::Power, u"乡科级正职"}}), 0, QStringLiteral("能人200"), QStringLiteral("有益")},
        {levels({{S::Technical, u"辅助"}}), 0, QStringLiteral("常人10"), QStringLiteral("有益")},
        // 0.0125 rounds half away to 0.013.
        {levels({{S::Power, u"乡科级副职"}, {S::Relationship, u"亲密无间"}, {S::Helpfulness, u"有求必应"}}), 12000,
         QStringLiteral("常人150"), QStringLiteral("1.3%")},
    };
    for (const Case &c : cases) {
        // Texts go through weights_of first, so assess_relation_energy sees only numbers; a text
        // unknown to its scale arrives with the fallback weight checked in the first test.
        const EnergyAssessment a = assess_relation_energy(weights_of(c.levels), c.own_energy);
        EXPECT_EQ(a.energy_text, c.energy_text);
        EXPECT_EQ(a.benefit_text, c.benefit_text) << c.energy_text.toStdString();
    }
    // Reads the raw benefit behind two shown percentages: 259.2 is displayed as 14.4% for own
    // energy 300, and -25000 as -13.9% for own energy 3000. The indices pick the nine-scale case
    // and the six-scale case, so they move if cases are inserted above them.
    const LevelWeights w = weights_of(cases[7].levels);
    EXPECT_NEAR(relation_benefit(w), 259.2, 1e-9);
    EXPECT_NEAR(relation_benefit(weights_of(cases[6].levels)), -25000, 1e-9);
}

// Item 5 is added twice, yet related_person_count is 4 for items 5, 6, 7 and 8 and
// active_interpersonal_count is 1, so records sharing a number count once. Items 9 and 10 carry
// the top power level but 毫无关系 or no relationship at all, and neither changes any count. With only
// four related persons the tendency is the fixed too-few text instead of an ordering.
TEST(MyRelationEnergy, CountsLabelsAndTendency) {
    QList<EvaluatedRecord> records;
    records << record(1, levels({{S::Power, u"乡科级正职"}, {S::Business, u"＜1千元/月"}, {S::Technical, u"初级"}}),
                      QStringLiteral("我"));
    // Close and useful on power and interpersonal; counted twice in the file.
    const LevelTexts boss =
        levels({{S::Power, u"县处级正职"}, {S::Interpersonal, u"网络广泛"}, {S::Relationship, u"亲朋好友"}});
    records << record(5, boss) << record(5, boss);
    // Familiar only: counted as related, never useful or risky.
    records << record(
        6, levels({{S::Power, u"国家级正职"}, {S::Debt, u"负债500万元以上"}, {S::Relationship, u"相互熟悉"}}));
    // Close with debts of 300 and a small legal risk.
    records << record(
        7,
        levels({{S::Debt, u"负债10万～50万元"}, {S::Illegality, u"较轻民事违法风险"}, {S::Relationship, u"互有来往"}}));
    // Close, debts of 150: no debt risk.
    records << record(8, levels({{S::Debt, u"负债5万～10万元"}, {S::Relationship, u"联系密切"}}));
    // Not related.
    records << record(9, levels({{S::Power, u"国家级正职"}, {S::Relationship, u"毫无关系"}}));
    records << record(10, levels({{S::Power, u"国家级正职"}}));

    const MyRelationEnergy r = compute_my_relation_energy(records);
    EXPECT_TRUE(r.owner_found);
    EXPECT_EQ(r.my_energy, 250);
    EXPECT_EQ(r.related_person_count, 4);
    EXPECT_EQ(r.beneficial_position_count, 1);
    EXPECT_EQ(r.beneficial_business_count, 0);
    EXPECT_EQ(r.beneficial_technical_count, 0);
    EXPECT_EQ(r.active_interpersonal_count, 1);
    EXPECT_EQ(r.debt_risk_count, 1);
    EXPECT_EQ(r.illegal_risk_count, 1);
    EXPECT_EQ(r.tendency_text, QStringLiteral("目前交往趋向：已进行交往对象评估人员中有关系的人数量过少"));
    // P = (500 + 6000) / 10 + 6000 / 4 = 2150.
    EXPECT_EQ(r.power_label, QStringLiteral("权力能量：厅局级副职"));
    EXPECT_EQ(r.business_label, QStringLiteral("商业能量：无商业收入"));
    // I = 45 / 10 + 4 - 25 = -16.5.
    EXPECT_EQ(r.interpersonal_label, QStringLiteral("人际能量：不活跃"));
    // D = (300 + 75 + 50) / 10 + 300 / 4 = 117.5.
    EXPECT_EQ(r.debt_label, QStringLiteral("债务风险：负债1万～5万元"));
    // L = 50 / 10 + 50 / 4 = 17.5.
    EXPECT_EQ(r.illegality_label, QStringLiteral("违法风险：无违法风险"));

    // The same records again give the same result.
    const MyRelationEnergy again = compute_my_relation_energy(records);
    EXPECT_EQ(again.power_label, r.power_label);
    EXPECT_EQ(again.related_person_count, r.related_person_count);
}

// With no records there is no owner and nothing counted; each label is then the bare field name,
// without the colon and level part that a computed label carries.
TEST(MyRelationEnergy, BandsAndEmptyLibrary) {
    const MyRelationEnergy none = compute_my_relation_energy({});
    EXPECT_FALSE(none.owner_found);
    EXPECT_EQ(none.power_label, QStringLiteral("权力能量"));
    EXPECT_EQ(none.illegality_label, QStringLiteral("违法风险"));
    EXPECT_EQ(none.related_person_count, 0);

    // One related person with power weight x and relationship 1 gives P = x/10 + x/4 = 0.35 x.
    auto power_label = [](const char16_t *level) {
        return compute_my_relation_energy({record(2, levels({{S::Power, level}, {S::Relationship, u"亲密无间"}}))})
            .power_label;
    };
    EXPECT_EQ(power_label(u"国家级正职"), QStringLiteral("权力能量：省部级正职"));         // 21000
    EXPECT_EQ(power_label(u"大型企事业单位正职"), QStringLiteral("权力能量：厅局级副职")); // 3500
    EXPECT_EQ(power_label(u"省部级正职"), QStringLiteral("权力能量：厅局级副职")); // 4200, above the table's 4000
    EXPECT_EQ(power_label(u"省部级副职"), QStringLiteral("权力能量：厅局级副职")); // 2800
    EXPECT_EQ(power_label(u"办事员"), QStringLiteral("权力能量：一般人员"));       // 17.5

    // I = weight/10 + count - 25: -20 and below is 弱势者.
    auto interpersonal_label = [](int persons) {
        QList<EvaluatedRecord> records;
        for (int i = 0; i < persons; ++i)
            records << record(i + 2, levels({{S::Relationship, u"相互认识"}}));
        return compute_my_relation_energy(records).interpersonal_label;
    };
    EXPECT_EQ(interpersonal_label(5), QStringLiteral("人际能量：弱势者")); // -20
    EXPECT_EQ(interpersonal_label(6), QStringLiteral("人际能量：不活跃")); // -19
}

// Six persons are added first because four related persons give the too-few text in the summary
// test, while six are enough to get an ordering; with only relationship levels all four scales are
// equal.
TEST(MyRelationEnergy, TendencyOrder) {
    QList<EvaluatedRecord> records;
    for (int i = 0; i < 6; ++i)
        records << record(i + 2, levels({{S::Relationship, u"相互认识"}}));
    EXPECT_EQ(compute_my_relation_energy(records).tendency_text, QStringLiteral("目前交往趋向：权力=商业=技术=人际"));

    records << record(20, levels({{S::Business, u"＞30万元/月"}, {S::Relationship, u"亲朋好友"}})); // 0.5
    records << record(21, levels({{S::Power, u"办事员"}, {S::Relationship, u"互有来往"}}));         // 0.25
    records << record(22, levels({{S::Technical, u"初级"}, {S::Relationship, u"互有来往"}}));       // 0.25
    EXPECT_EQ(compute_my_relation_energy(records).tendency_text, QStringLiteral("目前交往趋向：商业>权力=技术>人际"));
}

TEST(InteractionAdvice, BandsByIntention) {
    // c is mutated step by step, so each expectation depends on the assignments above it:
    // related_person_count stays 30 from here on, and debt_risk_count set to 2 stays for the last
    // two checks.
    MyRelationEnergy c;
    EXPECT_EQ(interaction_advice_text(0, c), QStringLiteral(" 选择您的意向后，系统将给出相应建议。"));
    EXPECT_EQ(interaction_advice_text(1, c),
              QStringLiteral("已进行交往对象评估人员中有关系的人数量为零，宜增加对您有益的人员交往。"));
    c.related_person_count = 30;
    c.beneficial_business_count = 20;
    // With 30 related persons, 20 business persons still gets the favourable text and 21 gets the
    // many text, so the band edge lies between them.
    EXPECT_EQ(interaction_advice_text(3, c),
              QStringLiteral("已进行交往对象评估的商业高人数量对商业发展有利，宜加深有益人员的交往。"));
    c.beneficial_business_count = 21;
    EXPECT_EQ(interaction_advice_text(3, c),
              QStringLiteral("已进行交往对象评估人员中对您有益的商业高人较多，宜加深关键人员交往。"));
    c.beneficial_position_count = 16;
    c.illegal_risk_count = 1;
    // The risk clause depends on which risk counts are nonzero: illegality alone adds 违法,
    // illegality with debt adds 违法或债务, and debt alone, once illegal_risk_count is reset, adds 债务;
    // with neither, as for intention 3 above, no clause is added.
    EXPECT_EQ(interaction_advice_text(2, c), QStringLiteral("已进行交往对象评估的人员中对您有益的高职位人员较多，宜加深"
                                                            "关键人员交往，应注意交往人员违法对自已的影响。"));
    c.beneficial_position_count = 5;
    c.debt_risk_count = 2;
    EXPECT_EQ(interaction_advice_text(2, c), QStringLiteral("已进行交往对象评估的人员中对您有益的高职位人员偏少，宜增加"
                                                            "高职位人员交往，应注意交往人员违法或债务对自已的影响。"));
    c.illegal_risk_count = 0;
    c.active_interpersonal_count = 100;
    EXPECT_EQ(
        interaction_advice_text(5, c),
        QStringLiteral(
            "已进行交往对象评估的活跃人员数对人脉发展有利，宜加深有益人员的交往，应注意交往人员债务对自已的影响。"));
    // Intention 1 sums the four counts: 5 + 21 + 0 + 100.
    EXPECT_EQ(
        interaction_advice_text(1, c),
        QStringLiteral(
            "已进行交往对象评估的人员中对您有益的高人较多，宜加深关键人员交往，应注意交往人员债务对自已的影响。"));
}

// Each row's advice is a contact word optionally followed by ，防范风险. An uncertain credit or the
// smallest debt level adds the clause; the minor civil illegality adds it at my energy 599 but not
// at 600, so that risk is weighed against the given energy. Relationship 亲密无间 alone gets 一般交往 at
// my energy 0, not 密切交往.
TEST(RelationLevelRows, AdvicePerRow) {
    const OwnWeights own{200, 0, 0};
    struct Case {
        int intention;
        LevelTexts levels;
        int my_energy;
        QString advice;
    };
    const Case cases[] = {
        // With my energy 0 a positive benefit is 密切交往 under intention 1.
        {1, levels({{S::Technical, u"辅助"}}), 0, QStringLiteral("密切交往")},
        {1, levels({{S::Relationship, u"亲密无间"}}), 0, QStringLiteral("一般交往")},
        {1, levels({{S::Interpersonal, u"弱势者"}}), 0, QStringLiteral("慎重交往")},
        // B = 200 against T = 300: between T/2 and T.
        {1, levels({{S::Power, u"乡科级正职"}}), 300, QStringLiteral("增加交往")},
        {1, levels({{S::Power, u"乡科级副职"}}), 400, QStringLiteral("一般交往")},
        {1, levels({{S::Power, u"县处级正职"}}), 400, QStringLiteral("密切交往")},
        // Intention 2 compares the power weight with my own power.
        {2, levels({{S::Power, u"县处级正职"}}), 400, QStringLiteral("密切交往")},
        {2, levels({{S::Business, u"3万～10万元/月"}}), 400, QStringLiteral("增加交往")},
        {2, levels({{S::Business, u"5千～1万元/月"}}), 400, QStringLiteral("一般交往")},
        {2, levels({{S::Power, u"县处级副职"}}), 600, QStringLiteral("增加交往")},
        // Intention 5: "活跃分子" (30) is not above 30.
        {5, levels({{S::Interpersonal, u"活跃分子"}}), 0, QStringLiteral("增加交往")},
        {5, levels({{S::Interpersonal, u"网络广泛"}}), 0, QStringLiteral("密切交往")},
        // Risks.
        {1, levels({{S::Power, u"国家级正职"}, {S::Credit, u"不确定"}}), 100000, QStringLiteral("增加交往，防范风险")},
        {1, levels({{S::Technical, u"辅助"}, {S::Debt, u"负债1千元以下"}}), 0, QStringLiteral("密切交往，防范风险")},
        {1, levels({{S::Power, u"国家级正职"}, {S::Illegality, u"较轻民事违法风险"}}), 600, QStringLiteral("密切交往")},
        {1, levels({{S::Power, u"国家级正职"}, {S::Illegality, u"较轻民事违法风险"}}), 599,
         QStringLiteral("密切交往，防范风险")},
    };
    for (const Case &c : cases) {
        const RelationLevelCells cells = relation_level_cells(c.levels, c.my_energy, c.intention, own);
        EXPECT_EQ(cells.advice, c.advice) << cells.energy.toStdString() << " " << c.my_energy;
    }
    // An empty level map yields 无数据 in both number cells and no advice, yet a map holding only a
    // relationship level is enough to get a real energy cell, 弱势0.
    const RelationLevelCells empty = relation_level_cells(LevelTexts(), 300, 1, own);
    EXPECT_EQ(empty.energy, QStringLiteral("无数据"));
    EXPECT_EQ(empty.benefit, QStringLiteral("无数据"));
    EXPECT_TRUE(empty.advice.isEmpty());
    const RelationLevelCells only_relation = relation_level_cells(levels({{S::Relationship, u"亲密无间"}}), 0, 1, own);
    EXPECT_EQ(only_relation.energy, QStringLiteral("弱势0"));
}

// Levels 1 to 3 show a gold star with ×n, level 0 shows 零级 with no icon, negative levels show a
// blue star with the magnitude, and 4 gives empty text and no icon. Combo indexes 1 to 7 map to 4
// minus the index, so 1 gives 3 and 7 gives -3; indexes 0 and 8 have no level.
TEST(StarLevel, CellsAndComboItems) {
    struct Case {
        int level;
        QString text;
        int icon;
    };
    const Case cases[] = {
        {3, QStringLiteral("×3"), kGoldStarIcon},  {1, QStringLiteral("×1"), kGoldStarIcon},
        {0, QStringLiteral("零级"), kNoIcon},      {-2, QStringLiteral("×2"), kBlueStarIcon},
        {-3, QStringLiteral("×3"), kBlueStarIcon}, {4, QString(), kNoIcon},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(star_cell(c.level).text, c.text) << c.level;
        EXPECT_EQ(star_cell(c.level).icon, c.icon) << c.level;
    }
    EXPECT_FALSE(star_level_of_item(0).has_value());
    EXPECT_EQ(star_level_of_item(1), 3);
    EXPECT_EQ(star_level_of_item(4), 0);
    EXPECT_EQ(star_level_of_item(5), -1);
    EXPECT_EQ(star_level_of_item(7), -3);
    EXPECT_FALSE(star_level_of_item(8).has_value());
}
