// The nine evaluation scales, their level texts and weights, the relation
// energy and benefit of a person, the user's own relation energy and the
// interaction advice.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia::relations {

enum class EvaluationScale {
    Power,
    Business,
    Technical,
    Interpersonal,
    Credit,
    Helpfulness,
    Debt,
    Illegality,
    Relationship
};
constexpr int kScaleCount = 9;

// The scales in their fixed order (power first, relationship last).
const QList<EvaluationScale> &all_scales();
// The stored field of a scale, for example "职权级别".
QString scale_field_name(EvaluationScale scale);
// The level texts in combo-box order.
QStringList level_texts(EvaluationScale scale);
// Position of a level text in its list (exact comparison), -1 when absent.
int level_position(EvaluationScale scale, const QString &text);
// LevelWeight of a level text; a text not in the list gives the default weight.
int level_weight(EvaluationScale scale, const QString &text);

int power_level_weight(const QString &text);
int business_level_weight(const QString &text);
int technical_level_weight(const QString &text);
int interpersonal_level_weight(const QString &text);
int credit_level_weight(const QString &text);
float helpfulness_level_weight(const QString &text);
int debt_level_weight(const QString &text);
int illegality_level_weight(const QString &text);
int relationship_level_weight(const QString &text);

// The nine stored level texts of a person, in scale order.
struct LevelTexts {
    QString texts[kScaleCount];
    QString &operator[](EvaluationScale s) { return texts[int(s)]; }
    const QString &operator[](EvaluationScale s) const { return texts[int(s)]; }
    bool all_empty() const;
};

struct LevelWeights {
    int power = 0, business = 0, technical = 0, interpersonal = 0, credit = 0;
    int helpfulness = 6, debt = 0, illegality = 0, relationship = 10000;
};
LevelWeights weights_of(const LevelTexts &levels);

struct EnergyAssessment {
    double energy = 0;    // E
    QString energy_text;  // for example 强人1000; "" when E is below 0
    double benefit = 0;   // B
    QString benefit_text; // "有益"/"无害"/"有害" with own energy 0, else a percentage
};
// The energy and benefit of a person against the user's own energy.
EnergyAssessment assess_relation_energy(const LevelWeights &w, int own_energy);
// The benefit value B alone.
double relation_benefit(const LevelWeights &w);

// What the own relation energy needs of one record.
struct EvaluatedRecord {
    qint32 item_number = 0; // 项目编号
    QString item_name;      // 项目名称
    qint32 image_index = 0; // 图片索引
    LevelTexts levels;
};

struct MyRelationEnergy {
    bool owner_found = false; // a person record "我" exists; my_energy is valid only then
    int my_energy = 0;
    int related_person_count = 0;
    int beneficial_position_count = 0;
    int beneficial_business_count = 0;
    int beneficial_technical_count = 0;
    int active_interpersonal_count = 0;
    int illegal_risk_count = 0;
    int debt_risk_count = 0;
    QString power_label, business_label, technical_label, interpersonal_label;
    QString debt_label, illegality_label;
    QString tendency_text; // with its caption "目前交往趋向："
};
MyRelationEnergy compute_my_relation_energy(const QList<EvaluatedRecord> &records);

// The advice text of a DevelopmentIntention (0 to 5) from the counts of the
// last computation of the own relation energy.
QString interaction_advice_text(int intention, const MyRelationEnergy &counts);

// The own weights of the user's record on the three own scales.
struct OwnWeights {
    int power = 0, business = 0, technical = 0;
};
OwnWeights own_weights_of(const LevelTexts &my_levels);

// InteractionAdvice of a row of the relationship-level window: "密切交往",
// "增加交往", "一般交往" or "慎重交往", with "，防范风险" for a risky person.
QString relation_level_advice(int intention, const LevelWeights &w, double benefit, int my_energy,
                              const OwnWeights &own);

// Columns 1, 2 and 4 of a row of the relationship-level window.
struct RelationLevelCells {
    QString energy, benefit, advice;
};
RelationLevelCells relation_level_cells(const LevelTexts &levels, int my_energy, int intention, const OwnWeights &own);

} // namespace nexalia::relations
