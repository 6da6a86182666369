/*
 * Turns the level texts of nine evaluation scales into weights by table lookup, then combines the
 * weights into an energy, a benefit and their texts. relation_level_cells runs that chain for one
 * record: weights_of, assess_relation_energy, then relation_level_advice.
 * compute_my_relation_energy finds the owner record named 我 and sums every distinct related
 * person's weights into counts, a tendency ranking and banded labels. interaction_advice_text then
 * turns those counts into a sentence. Band and comparison helpers share one tolerance, so values
 * within 1e-7 of a bound count as on it.
 */
#include "relations/evaluation.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nexalia::relations {
namespace {

constexpr double kTolerance = 1e-7;

struct Level {
    const char16_t *text;
    int weight;
};

// A level text maps to its weight. default_weight is used for any text not in the list, including
// the empty text.
struct ScaleTable {
    const char16_t *field;
    std::vector<Level> levels;
    int default_weight;
};

// The array is indexed by int(scale), so its entries must keep the order of EvaluationScale's
// values.
const ScaleTable &table(EvaluationScale scale) {
    static const ScaleTable tables[kScaleCount] = {
        {u"职权级别",
         {{u"国家级正职", 60000},         {u"国家级副职", 30000},        {u"省部级正职", 12000}, {u"省部级副职", 8000},
          {u"大型企事业单位正职", 10000}, {u"大型企事业单位副职", 4000}, {u"厅局级正职", 5000},  {u"厅局级副职", 3000},
          {u"中型企事业单位正职", 2000},  {u"中型企事业单位副职", 900},  {u"县处级正职", 1000},  {u"县处级副职", 500},
          {u"小型企事业单位正职", 300},   {u"小型企事业单位副职", 180},  {u"乡科级正职", 200},   {u"乡科级副职", 150},
          {u"一般企事业单位正职", 180},   {u"一般企事业单位副职", 100},  {u"办事员", 50},        {u"一般人员", 0}},
         0},
        {u"商业收入",
         {{u"无商业收入", 0},
          {u"＜1千元/月", 20},
          {u"1千～3千元/月", 90},
          {u"3千～5千元/月", 140},
          {u"5千～1万元/月", 300},
          {u"1万～3万元/月", 600},
          {u"3万～10万元/月", 1000},
          {u"10万～30万元/月", 5000},
          {u"＞30万元/月", 10000}},
         0},
        {u"技术级别",
         {{u"超级", 10000},
          {u"特级", 1000},
          {u"高级", 260},
          {u"中级", 120},
          {u"初级", 30},
          {u"辅助", 10},
          {u"无技", 0}},
         0},
        {u"人际能量",
         {{u"人际领袖", 1000},
          {u"人际名流", 240},
          {u"网络广泛", 90},
          {u"活跃分子", 30},
          {u"不活跃", 0},
          {u"弱势者", -30}},
         0},
        {u"诚信级别", {{u"守信", 0}, {u"基本守信", 18}, {u"不确定", 50}, {u"守信差", 200}, {u"失信", 500}}, 0},
        {u"助人级别",
         {{u"有求必应", 1},
          {u"乐于助人", 2},
          {u"愿意助人", 3},
          {u"没助人意愿", 6},
          {u"厌倦助人", 20},
          {u"求而不助", 1000}},
         6},
        {u"债务级别",
         {{u"零负债", 0},
          {u"负债1千元以下", 1},
          {u"负债1千～5千元", 10},
          {u"负债5千～1万元", 30},
          {u"负债1万～5万元", 70},
          {u"负债5万～10万元", 150},
          {u"负债10万～50万元", 300},
          {u"负债50万～100万元", 800},
          {u"负债100万～500万元", 1500},
          {u"负债500万元以上", 3000}},
         0},
        {u"违法风险",
         {{u"无违法风险", 0},
          {u"较轻民事违法风险", 200},
          {u"较轻刑事违法风险", 350},
          {u"严重民事违法风险", 600},
          {u"严重刑事违法风险", 10000},
          {u"较轻民事违法", 400},
          {u"较轻刑事违法", 600},
          {u"严重民事违法", 2000},
          {u"严重刑事违法", 20000}},
         0},
        {u"关系级别",
         {{u"亲密无间", 1},
          {u"亲朋好友", 2},
          {u"联系密切", 3},
          {u"互有来往", 4},
          {u"相互熟悉", 10},
          {u"相互认识", 20},
          {u"毫无关系", 10000}},
         10000},
    };
    return tables[int(scale)];
}

// greater needs x to be above c by more than 1e-7; at_least accepts x down to 1e-7 below c.
bool greater(double x, double c) { return x - c > kTolerance; }
bool at_least(double x, double c) { return x - c >= -kTolerance; }

double round_places(double v, int places) { return text::round_half_away(v, places); }

// Text of the band whose lower bound is the largest one not above the value.
struct Band {
    double lower;
    const char16_t *text;
};
// Bands must be sorted by ascending lower bound. The loop keeps overwriting, so the last band
// whose bound the value reaches wins. Example: 95 in kInterpersonalBands passes 30 and 90 but not
// 240, giving 网络广泛.
QString band_text(double value, const std::vector<Band> &bands) {
    const char16_t *text = bands.front().text;
    for (const Band &b : bands) {
        if (at_least(value, b.lower))
            text = b.text;
    }
    return QString::fromUtf16(text);
}

// This lower bound lies below any value, so the first band of each list takes everything below the
// second band.
constexpr double kBelowAll = -1e300;

// The own power band from 2000 runs on to 5000: the table leaves 4000 to 5000
// without a band.
const std::vector<Band> kPowerBands = {
    {kBelowAll, u"权力能量：一般人员"}, {50, u"权力能量：办事员"},        {150, u"权力能量：乡科级副职"},
    {200, u"权力能量：乡科级正职"},     {500, u"权力能量：县处级副职"},   {1000, u"权力能量：县处级正职"},
    {2000, u"权力能量：厅局级副职"},    {5000, u"权力能量：厅局级正职"},  {8000, u"权力能量：省部级副职"},
    {12000, u"权力能量：省部级正职"},   {30000, u"权力能量：国家级副职"}, {60000, u"权力能量：国家级正职"}};
const std::vector<Band> kBusinessBands = {
    {kBelowAll, u"商业能量：无商业收入"}, {20, u"商业能量：＜1千元/月"},        {90, u"商业能量：1千～3千元/月"},
    {140, u"商业能量：3千～5千元/月"},    {300, u"商业能量：5千～1万元/月"},    {600, u"商业能量：1万～3万元/月"},
    {1000, u"商业能量：3万～10万元/月"},  {5000, u"商业能量：10万～30万元/月"}, {10000, u"商业能量：＞30万元/月"}};
const std::vector<Band> kTechnicalBands = {
    {kBelowAll, u"技术能量：无技"}, {10, u"技术能量：辅助"},   {30, u"技术能量：初级"},   {120, u"技术能量：中级"},
    {260, u"技术能量：高级"},       {1000, u"技术能量：特级"}, {10000, u"技术能量：超级"}};
const std::vector<Band> kInterpersonalBands = {{kBelowAll, u"人际能量：不活跃"},
                                               {30, u"人际能量：活跃分子"},
                                               {90, u"人际能量：网络广泛"},
                                               {240, u"人际能量：人际名流"},
                                               {1000, u"人际能量：人际领袖"}};
const std::vector<Band> kDebtBands = {{kBelowAll, u"债务风险：零负债"},        {1, u"债务风险：负债1千元以下"},
                                      {10, u"债务风险：负债1千～5千元"},       {30, u"债务风险：负债5千～1万元"},
                                      {70, u"债务风险：负债1万～5万元"},       {150, u"债务风险：负债5万～10万元"},
                                      {300, u"债务风险：负债10万～50万元"},    {800, u"债务风险：负债50万～100万元"},
                                      {1500, u"债务风险：负债100万～500万元"}, {3000, u"债务风险：负债500万元以上"}};
const std::vector<Band> kIllegalityBands = {{kBelowAll, u"违法风险：无违法风险"},
                                            {20, u"违法风险：极小违法风险"},
                                            {100, u"违法风险：较小违法风险"},
                                            {350, u"违法风险：较大违法风险"}};

QString interpersonal_band_text(double value) {
    // Values at or below −20, within the tolerance, get 弱势者 before the bands are checked: −25
    // does, while −19 falls to 不活跃.
    if (value + 20 <= kTolerance)
        return QStringLiteral("人际能量：弱势者");
    return band_text(value, kInterpersonalBands);
}

bool is_person_image(qint32 image_index) { return image_index == 0 || image_index == 2; }

} // namespace

const QList<EvaluationScale> &all_scales() {
    static const QList<EvaluationScale> scales = {
        EvaluationScale::Power,         EvaluationScale::Business,   EvaluationScale::Technical,
        EvaluationScale::Interpersonal, EvaluationScale::Credit,     EvaluationScale::Helpfulness,
        EvaluationScale::Debt,          EvaluationScale::Illegality, EvaluationScale::Relationship};
    return scales;
}

QString scale_field_name(EvaluationScale scale) { return QString::fromUtf16(table(scale).field); }

QStringList level_texts(EvaluationScale scale) {
    QStringList texts;
    for (const Level &l : table(scale).levels)
        texts.append(QString::fromUtf16(l.text));
    return texts;
}

// Linear search by exact text; returns −1 for an unknown or empty text.
int level_position(EvaluationScale scale, const QString &text) {
    const std::vector<Level> &levels = table(scale).levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (text == QString::fromUtf16(levels[i].text))
            return int(i);
    }
    return -1;
}

int level_weight(EvaluationScale scale, const QString &text) {
    const int position = level_position(scale, text);
    // Example: an empty 关系级别 gives 10000 and an empty 助人级别 gives 6; empty texts on the other
    // scales give 0.
    return position < 0 ? table(scale).default_weight : table(scale).levels[position].weight;
}

int power_level_weight(const QString &t) { return level_weight(EvaluationScale::Power, t); }
int business_level_weight(const QString &t) { return level_weight(EvaluationScale::Business, t); }
int technical_level_weight(const QString &t) { return level_weight(EvaluationScale::Technical, t); }
int interpersonal_level_weight(const QString &t) { return level_weight(EvaluationScale::Interpersonal, t); }
int credit_level_weight(const QString &t) { return level_weight(EvaluationScale::Credit, t); }
// This is the only wrapper that returns float; the weight itself is the same integer.
float helpfulness_level_weight(const QString &t) { return float(level_weight(EvaluationScale::Helpfulness, t)); }
int debt_level_weight(const QString &t) { return level_weight(EvaluationScale::Debt, t); }
int illegality_level_weight(const QString &t) { return level_weight(EvaluationScale::Illegality, t); }
int relationship_level_weight(const QString &t) { return level_weight(EvaluationScale::Relationship, t); }

bool LevelTexts::all_empty() const {
    return std::all_of(std::begin(texts), std::end(texts), [](const QString &t) { return t.isEmpty(); });
}

LevelWeights weights_of(const LevelTexts &l) {
    using S = EvaluationScale;
    LevelWeights w;
    w.power = level_weight(S::Power, l[S::Power]);
    w.business = level_weight(S::Business, l[S::Business]);
    w.technical = level_weight(S::Technical, l[S::Technical]);
    w.interpersonal = level_weight(S::Interpersonal, l[S::Interpersonal]);
    w.credit = level_weight(S::Credit, l[S::Credit]);
    w.helpfulness = level_weight(S::Helpfulness, l[S::Helpfulness]);
    w.debt = level_weight(S::Debt, l[S::Debt]);
    w.illegality = level_weight(S::Illegality, l[S::Illegality]);
    w.relationship = level_weight(S::Relationship, l[S::Relationship]);
    return w;
}

// Energy of the four ability scales, less credit, less debt plus illegality scaled up by credit.
// Example: power 1000, business 300, credit 18, debt 30 gives 1300 − 18 − 30 × (1.8 + 1) = 1198.
double relation_benefit(const LevelWeights &w) {
    const double energy = double(w.power) + w.business + w.technical + w.interpersonal;
    return energy - w.credit - (double(w.debt) + w.illegality) * (double(w.credit) / 10 + 1);
}

EnergyAssessment assess_relation_energy(const LevelWeights &w, int own_energy) {
    EnergyAssessment a;
    a.energy = double(w.power) + w.business + w.technical + w.interpersonal;
    a.benefit = relation_benefit(w);

    // Classes are checked from the highest bound down, and the first one the energy reaches names
    // it. An energy below 0, which only 弱势者's −30 can produce, matches none and leaves energy_text
    // empty.
    static const Band kClasses[] = {{10000, u"超人"}, {1000, u"强人"}, {200, u"能人"}, {10, u"常人"}, {0, u"弱势"}};
    for (const Band &c : kClasses) {
        if (at_least(a.energy, c.lower)) {
            a.energy_text = QString::fromUtf16(c.text) + text::number_text(a.energy);
            break;
        }
    }

    // Helpfulness and relationship weights are at least 1 in their tables and defaults. So only
    // own_energy can make the divisor zero, and that case takes the else branch.
    if (own_energy != 0) {
        const double q = a.benefit / (double(w.helpfulness) * w.relationship * own_energy);
        // Three decimals, halves away from zero; a hair below a half counts as a half.
        const double scaled = std::fabs(q) * 1000;
        // Example: benefit 1198, helpfulness 2, relationship 2, own energy 300 gives q ≈ 0.99833,
        // scaled 998.33, floor(998.83) = 998, so 0.998, and 99.8 before the %.
        const double rounded = std::copysign(std::floor(scaled + 0.5 + 1e-12) / 1000, q);
        // + 0.0 turns a negative zero into "0" rather than "-0".
        a.benefit_text = text::number_text(rounded * 100 + 0.0) + QStringLiteral("%");
    } else {
        // Without an own energy, only the sign of the ratio, within the tolerance, is shown.
        const double k = a.benefit / (double(w.helpfulness) * w.relationship);
        if (k > kTolerance)
            a.benefit_text = QStringLiteral("有益");
        else if (std::fabs(k) <= kTolerance)
            a.benefit_text = QStringLiteral("无害");
        else
            a.benefit_text = QStringLiteral("有害");
    }
    return a;
}

MyRelationEnergy compute_my_relation_energy(const QList<EvaluatedRecord> &records) {
    using S = EvaluationScale;
    MyRelationEnergy r;
    const QString me = QStringLiteral("我");
    const QString no_relation = QStringLiteral("毫无关系");

    // Weights stay zero when no owner record is found, so any positive weight then beats the
    // owner's in the direction checks below.
    OwnWeights own;
    for (const EvaluatedRecord &rec : records) {
        // The first record named 我 with a person image is the owner. my_energy leaves out the
        // interpersonal weight.
        if (rec.item_name == me && is_person_image(rec.image_index)) {
            own = own_weights_of(rec.levels);
            r.owner_found = true;
            r.my_energy = own.power + own.business + own.technical;
            break;
        }
    }

    QList<const EvaluatedRecord *> related;
    for (const EvaluatedRecord &rec : records) {
        const QString &relationship = rec.levels[S::Relationship];
        // A person counts as related when they are someone else, have a person image, and have a
        // 关系级别 that is set and is not 毫无关系.
        if (rec.item_name != me && !relationship.isEmpty() && relationship != no_relation
            && is_person_image(rec.image_index))
            related.append(&rec);
    }
    // The stable sort puts duplicates side by side, and the one first in input order is the one
    // counted.
    std::stable_sort(related.begin(), related.end(), [](const EvaluatedRecord *a, const EvaluatedRecord *b) {
        return a->item_number < b->item_number;
    });

    double s_power = 0, s_business = 0, s_technical = 0, s_interpersonal = 0;
    double p_sum = 0, p_max = 0, b_sum = 0, b_max = 0, t_sum = 0, t_max = 0, i_sum = 0;
    double d_sum = 0, d_max = 0, l_sum = 0, l_max = 0;
    auto keep_max = [](double &max, double v) {
        if (greater(v, max))
            max = v;
    };

    const EvaluatedRecord *previous = nullptr;
    for (const EvaluatedRecord *rec : related) {
        if (previous && previous->item_number == rec->item_number)
            continue;
        previous = rec;
        ++r.related_person_count;
        const LevelWeights w = weights_of(rec->levels);
        const double benefit = relation_benefit(w);
        const double rw = w.relationship;
        // Relationship weights 1 to 4 (亲密无间 to 互有来往) count as close. A useful person is close and
        // has a positive benefit.
        const bool close = rw - 4 <= kTolerance;
        const bool useful = close && greater(benefit, 0);
        // A person's share falls with distance: weight 1 gives 1, 2 gives 0.5, 3 gives 0.33 and 4
        // gives 0.25.
        const double share = round_places(1 / rw, 2);

        // A direction counts the person only when their weight exceeds the owner's and they are
        // useful. The sum and max take weight ÷ relationship from every related person, useful or
        // not.
        auto direction = [&](int weight, int own_weight, int &count, double &s, double &sum, double &max) {
            if (greater(weight, own_weight) && useful) {
                ++count;
                s += share;
            }
            sum += weight / rw;
            keep_max(max, weight / rw);
        };
        direction(w.power, own.power, r.beneficial_position_count, s_power, p_sum, p_max);
        direction(w.business, own.business, r.beneficial_business_count, s_business, b_sum, b_max);
        direction(w.technical, own.technical, r.beneficial_technical_count, s_technical, t_sum, t_max);

        // Interpersonal makes no comparison with the owner: a weight of 30 (活跃分子) or more counts.
        // It keeps only a sum, with no max.
        if (at_least(w.interpersonal, 30) && useful) {
            ++r.active_interpersonal_count;
            s_interpersonal += share;
        }
        i_sum += w.interpersonal / rw;

        auto risk = [&](int weight, int &count, double &sum, double &max) {
            // A risk counts at weight 200 or more for a close person. Sums and maxima use the
            // value rounded to two places.
            if (at_least(weight, 200) && close)
                ++count;
            const double v = round_places(weight / rw, 2);
            sum += v;
            keep_max(max, v);
        };
        risk(w.debt, r.debt_risk_count, d_sum, d_max);
        risk(w.illegality, r.illegal_risk_count, l_sum, l_max);
    }

    const QString tendency_caption = QStringLiteral("目前交往趋向：");
    // Five or fewer distinct related people give the too-few message instead of a ranking.
    if (r.related_person_count <= 5) {
        r.tendency_text = tendency_caption + QStringLiteral("已进行交往对象评估人员中有关系的人数量过少");
    } else {
        struct Direction {
            QString name;
            double value;
        };
        QList<Direction> directions = {{QStringLiteral("权力"), round_places(s_power, 3)},
                                       {QStringLiteral("商业"), round_places(s_business, 3)},
                                       {QStringLiteral("技术"), round_places(s_technical, 3)},
                                       {QStringLiteral("人际"), round_places(s_interpersonal, 3)}};
        // Sorted by share sum, highest first; the stable sort keeps the order 权力, 商业, 技术, 人际 among
        // ties. Example: sums 1.5, 0.5, 1.5, 0 read 权力=技术>商业>人际.
        std::stable_sort(directions.begin(), directions.end(),
                         [](const Direction &a, const Direction &b) { return greater(a.value, b.value); });
        r.tendency_text = tendency_caption + directions[0].name;
        for (int i = 1; i < directions.size(); ++i) {
            const bool differs = std::fabs(directions[i - 1].value - directions[i].value) > kTolerance;
            r.tendency_text += (differs ? QStringLiteral(">") : QStringLiteral("=")) + directions[i].name;
        }
    }

    // With nobody related, the labels are bare captions with no band.
    if (r.related_person_count == 0) {
        r.power_label = QStringLiteral("权力能量");
        r.business_label = QStringLiteral("商业能量");
        r.technical_label = QStringLiteral("技术能量");
        r.interpersonal_label = QStringLiteral("人际能量");
        r.debt_label = QStringLiteral("债务风险");
        r.illegality_label = QStringLiteral("违法风险");
    } else {
        // Each label bands sum/10 + max/4. Example: p_sum 3000 and p_max 1000 give 300 + 250 =
        // 550, which bands as 县处级副职.
        r.power_label = band_text(p_sum / 10 + p_max / 4, kPowerBands);
        r.business_label = band_text(b_sum / 10 + b_max / 4, kBusinessBands);
        r.technical_label = band_text(t_sum / 10 + t_max / 4, kTechnicalBands);
        // Interpersonal uses the related count in place of a max: i_sum 300 with 6 people gives 30
        // + 6 − 25 = 11, which is 不活跃.
        r.interpersonal_label = interpersonal_band_text(i_sum / 10 + r.related_person_count - 25);
        r.debt_label = band_text(d_sum / 10 + d_max / 4, kDebtBands);
        r.illegality_label = band_text(l_sum / 10 + l_max / 4, kIllegalityBands);
    }
    return r;
}

QString interaction_advice_text(int intention, const MyRelationEnergy &c) {
    struct Advice {
        const char16_t *none, *few, *middle, *upper;
        int upper_from; // the upper band starts above this count; 0: no upper band
    };
    static const Advice kAdvice[5] = {
        {u"已进行交往对象评估人员中有关系的人数量为零，宜增加对您有益的人员交往",
         u"已进行交往对象评估的人员中对您有益的高人较少，宜增加有益的人员交往",
         u"已进行交往对象评估的人员中高人数量对您发展有利，宜加深有益人员的交往",
         u"已进行交往对象评估的人员中对您有益的高人较多，宜加深关键人员交往", 15},
        {u"已进行交往对象评估人员中有关系的人数量为零，宜增加高职位人员交往",
         u"已进行交往对象评估的人员中对您有益的高职位人员偏少，宜增加高职位人员交往",
         u"已进行交往对象评估的高职位人员数量对权力发展有利，宜加深高职位人员的交往",
         u"已进行交往对象评估的人员中对您有益的高职位人员较多，宜加深关键人员交往", 15},
        {u"已进行交往对象评估人员中有关系的人数量为零，宜增加商务人员交往",
         u"已进行交往对象评估的人员中对您有益的商业高人偏少，宜增加相关人员交往",
         u"已进行交往对象评估的商业高人数量对商业发展有利，宜加深有益人员的交往",
         u"已进行交往对象评估人员中对您有益的商业高人较多，宜加深关键人员交往", 20},
        {u"已进行交往对象评估人员中有关系的人数量为零，宜增加技术人员交往",
         u"已进行交往对象评估的人员中对您有益的技术高人偏少，宜增加技术人员交往",
         u"已进行交往对象评估的技术高人数量对技术发展有利，宜加深有益人员的交往",
         u"已进行交往对象评估的人员中对您有益的技术高人较多，宜加深关键人员交往", 15},
        {u"已进行交往对象评估人员中有关系的人数量为零，宜增加您的人际交往",
         u"已进行交往对象评估的人员中人际活跃人员偏少，宜增加该方面人员比例",
         u"已进行交往对象评估的活跃人员数对人脉发展有利，宜加深有益人员的交往", nullptr, 0},
    };
    if (intention < 1 || intention > 5)
        return QStringLiteral(" 选择您的意向后，系统将给出相应建议。");

    // Intention 1 measures the four counts together; intentions 2 to 5 use the position, business,
    // technical and interpersonal counts in turn.
    const int measures[5] = {c.beneficial_position_count + c.beneficial_business_count + c.beneficial_technical_count
                                 + c.active_interpersonal_count,
                             c.beneficial_position_count, c.beneficial_business_count, c.beneficial_technical_count,
                             c.active_interpersonal_count};
    const Advice &a = kAdvice[intention - 1];
    const int m = measures[intention - 1];
    const char16_t *sentence;
    // The sentence is none with nobody related, few up to 5, middle up to upper_from, and upper
    // above it. Intention 5 has upper_from 0, so it never reaches its null upper sentence.
    // Example: intention 3 with 21 useful business people passes 20 and gets upper.
    if (c.related_person_count == 0)
        sentence = a.none;
    else if (m <= 5)
        sentence = a.few;
    else if (a.upper_from == 0 || m <= a.upper_from)
        sentence = a.middle;
    else
        sentence = a.upper;

    QString suffix;
    // The suffix names illegality, debt or both when at least one close person carries that risk.
    if (c.illegal_risk_count >= 1 && c.debt_risk_count == 0)
        suffix = QStringLiteral("，应注意交往人员违法对自已的影响。");
    else if (c.illegal_risk_count == 0 && c.debt_risk_count >= 1)
        suffix = QStringLiteral("，应注意交往人员债务对自已的影响。");
    else if (c.illegal_risk_count >= 1 && c.debt_risk_count >= 1)
        suffix = QStringLiteral("，应注意交往人员违法或债务对自已的影响。");
    else
        suffix = QStringLiteral("。");
    return QString::fromUtf16(sentence) + suffix;
}

OwnWeights own_weights_of(const LevelTexts &l) {
    using S = EvaluationScale;
    return {level_weight(S::Power, l[S::Power]), level_weight(S::Business, l[S::Business]),
            level_weight(S::Technical, l[S::Technical])};
}

QString relation_level_advice(int intention, const LevelWeights &w, double benefit, int my_energy,
                              const OwnWeights &own) {
    const double k = benefit;
    const double t = my_energy;
    // Intentions 2 to 5 compare the person's weight on their scale.
    bool stronger = true;
    // Intention 1 treats everyone as stronger; intentions outside 1 to 5 give empty advice.
    switch (intention) {
    case 1: break;
    case 2: stronger = greater(w.power, own.power); break;
    case 3: stronger = greater(w.business, own.business); break;
    case 4: stronger = greater(w.technical, own.technical); break;
    case 5: stronger = greater(w.interpersonal, 30); break;
    default: return QString();
    }
    QString advice;
    // Example: intention 2, power 1000 over the owner's 200, benefit 600, my_energy 1000: the
    // benefit is not above 1000 but is at least 500 and positive, so the advice is 增加交往.
    if (greater(k, t))
        advice = stronger ? QStringLiteral("密切交往") : QStringLiteral("增加交往");
    else if (at_least(k, t / 2) && greater(k, 0))
        advice = stronger ? QStringLiteral("增加交往") : QStringLiteral("一般交往");
    else if (at_least(k, 0))
        advice = QStringLiteral("一般交往");
    else
        advice = QStringLiteral("慎重交往");
    // Credit 50 (不确定) or worse, or debt or illegality above a third of my_energy, adds the
    // warning. With my_energy 0, any positive debt or illegality adds it.
    if (at_least(w.credit, 50) || greater(w.debt, t / 3) || greater(w.illegality, t / 3))
        advice += QStringLiteral("，防范风险");
    return advice;
}

RelationLevelCells relation_level_cells(const LevelTexts &levels, int my_energy, int intention, const OwnWeights &own) {
    // A record with no level set shows 无数据 in both cells and no advice. A partly filled record
    // uses the defaults for its empty scales.
    if (levels.all_empty())
        return {QStringLiteral("无数据"), QStringLiteral("无数据"), QString()};
    const LevelWeights w = weights_of(levels);
    // my_energy also serves as own_energy, so a zero energy gets the 有益/无害/有害 wording instead of a
    // percentage.
    const EnergyAssessment a = assess_relation_energy(w, my_energy);
    return {a.energy_text, a.benefit_text, relation_level_advice(intention, w, a.benefit, my_energy, own)};
}

} // namespace nexalia::relations
