/*
 * Holds what the value family shares without widgets: a table of the thirteen value columns, each
 * member's caption overrides, the keep-sign and amount conversions, and the place tables that
 * order each writer's arguments. An editor fills a CallInput from its boxes and passes it, with
 * one place table, to arguments. arguments walks the places in order, reads each value by number,
 * applies the keep sign and then the amount rule where the place is marked converted. The column
 * table and the place tables are function-local statics built on first use and returned by
 * reference, so every caller shares one copy.
 */
#include "lotteries/ValueFamily.h"

#include "platform/base/Amount.h"

#include <stdexcept>

namespace gvb::valores {

// Index i holds value i+1, so valueColumn and every loop over this array depend on the entries
// staying in number order; only values 1 to 3 are marked whole.
const std::array<ValueColumn, kValues>& valueColumns() {
    static const std::array<ValueColumn, kValues> columns{{
        {1, "valor_por", "A", "XA", "% Triple", "Porcentaje Triples:", true},
        {2, "valor_por_ter", "B", "XB", "% Termi.", "Porcentaje Termina:", true},
        {3, "valor_gan", "C", "XC", "Gan/Perdi", "Ganancias/Perdida:", true},
        {4, "tope_tri", "D", "XD", "Tope Triple", "Tope de Triples:", false},
        {5, "tope_ter", "E", "XE", "Tope Termi", "Tope de Terminales:", false},
        {6, "valor_tri", "F", "XF", "Val_Triple", "Valor Triple:", false},
        {7, "valor_ter", "G", "XG", "Val_Termi", "Valor Terminal:", false},
        {8, "valor_pun", "H", "XH", "Punta", "Valor Punta:", false},
        {9, "valor_arr", "Ii", "XI", "A/A Ter.", "Arriba y Abajo Ter:", false},
        {10, "valor_apr_tri", "J", "XJ", "Aprx Tripl", "Aproxima Triple:", false},
        {11, "valor_vol_tri", "K", "XK", "Combi 3cf", "Combinado 3 cifra: ", false},
        {12, "valor_vol_ter", "L", "XL", "Combi 4cf", "Combinado 4 cifra: ", false},
        {13, "valor_esq_ter", "M", "XM", "4 Cifras ", "Valor Esqui Termina:", false},
    }};
    return columns;
}

// Maps the 1-based number to the array index: valueColumn(13) returns index 12, the "M" box, while
// 0 or 14 throws instead of reading past the table.
const ValueColumn& valueColumn(int number) {
    if (number < 1 || number > kValues) throw std::out_of_range("value number out of range");
    return valueColumns()[static_cast<size_t>(number - 1)];
}

namespace {
// A member's override wins when its map holds the number; otherwise the base text from the column
// table is used, so an empty map keeps every base caption.
QString valueFamilyPick(const std::map<int, QString>& variants, int number, const char* base) {
    const auto it = variants.find(number);
    return it != variants.end() ? it->second : QString::fromUtf8(base);
}
}  // namespace

QString Captions::header(int number) const { return valueFamilyPick(headers, number, valueColumn(number).header); }
QString Captions::oneLabel(int number) const { return valueFamilyPick(oneLabels, number, valueColumn(number).label); }
QString Captions::setLabel(int number) const { return valueFamilyPick(setLabels, number, valueColumn(number).label); }

// For an agency only the set editor's labels 11 to 13 differ; its headers and one-lottery labels
// come from the table.
Captions agencyCaptions() {
    Captions c;
    c.setLabels = {{11, QStringLiteral("Combinado 3 cifra")},
                   {12, QStringLiteral("Combinado 4 cifra ")},
                   {13, QStringLiteral("Valor 4 Cifras :")}};
    return c;
}

Captions subBankCaptions() {
    Captions c;
    c.headers = {{12, QStringLiteral("combi 4cf")}, {13, QStringLiteral("4Cifras")}};
    c.setLabels = {{11, QStringLiteral("Combinado 3 cifra ")}, {13, QStringLiteral("Valor 4 Cifras :")}};
    return c;
}

Captions maximaCaptions() {
    Captions c;
    c.headers = {{13, QStringLiteral("4Cifras ")}};
    c.oneLabels = {{11, QStringLiteral("Combinado 3 cifra :")}};
    c.setLabels = {{13, QStringLiteral("Valor 4 Cifras:")}};
    return c;
}

// Examples: "" and "=7" both give "=", while "7" and " =7" (with a leading blank) pass unchanged,
// since only the first character is tested.
QString keepSign(const QString& text) {
    if (text.isEmpty() || text.startsWith(u'=')) return QStringLiteral("=");
    return text;
}

// An empty result from the amount rule is taken as its refusal, and the typed text is sent
// instead.
QString amountArgument(const QString& text) {
    const std::string plain = gvb::amount::normalized(text.toStdString());
    return plain.empty() ? text : QString::fromStdString(plain);
}

// Each box goes through keepSign first, so the boxes "5", "" and "=x" contribute "5--=--=" to the
// joined text; no amount conversion happens here.
QString auditValues(const Fields& fields) {
    QStringList parts;
    for (const QString& f : fields) parts << keepSign(f);
    return parts.join(QStringLiteral("--"));
}

// Only the exact text "Activado" gives "A"; an empty or unknown combo text gives "D".
QString comboState(const QString& comboText) {
    return comboText == u"Activado" ? QStringLiteral("A") : QStringLiteral("D");
}

QString statusState(const QString& comboText) {
    if (comboText == u"Activa") return QStringLiteral("A");
    if (comboText == u"Desactiva") return QStringLiteral("D");
    return comboText;
}

namespace {
using K = Place::Kind;
// Builds a Value place; converted decides whether arguments passes the text through
// amountArgument.
Place valueFamilyAt(int n, bool converted) { return Place{K::Value, n, converted}; }
}  // namespace

// 19 places. Values 7 and 9 each appear twice, and values 1, 2 and 3 are sent unconverted, so they
// reach the routine as typed once the keep sign has been applied.
const Places& porcAgeUno() {
    static const Places p{
        {K::Owner},          {K::Lottery},         valueFamilyAt(1, false), {K::State},
        valueFamilyAt(4, true),  valueFamilyAt(5, true),  valueFamilyAt(6, true),  valueFamilyAt(7, true),
        valueFamilyAt(8, true),  valueFamilyAt(9, true),  valueFamilyAt(7, true),  valueFamilyAt(9, true),
        valueFamilyAt(2, false), valueFamilyAt(10, true), valueFamilyAt(11, true), valueFamilyAt(12, true),
        valueFamilyAt(13, true), valueFamilyAt(3, false), {K::Bank},
    };
    return p;
}

// 18 places, with owner, bank and set first and the state last; value 9 appears twice and value 7
// once.
const Places& bPorcAgeTodo() {
    static const Places p{
        {K::Owner},          {K::Bank},            {K::Set},                valueFamilyAt(1, false),
        valueFamilyAt(4, true),  valueFamilyAt(5, true),  valueFamilyAt(6, true),  valueFamilyAt(7, true),
        valueFamilyAt(8, true),  valueFamilyAt(9, true),  valueFamilyAt(9, true),  valueFamilyAt(2, false),
        valueFamilyAt(10, true), valueFamilyAt(11, true), valueFamilyAt(12, true), valueFamilyAt(13, true),
        valueFamilyAt(3, false), {K::State},
    };
    return p;
}

// This list differs from porcAgeUno beyond its order: value 3 is converted here, while value 9 (in
// its second use) and value 13 are sent unconverted.
const Places& porcRecUno() {
    static const Places p{
        {K::Owner},          {K::Lottery},         valueFamilyAt(1, false), {K::State},
        valueFamilyAt(3, true),  valueFamilyAt(4, true),  valueFamilyAt(5, true),  valueFamilyAt(6, true),
        valueFamilyAt(7, true),  valueFamilyAt(8, true),  valueFamilyAt(9, true),  valueFamilyAt(8, true),
        valueFamilyAt(9, false), valueFamilyAt(2, true),  valueFamilyAt(10, true), valueFamilyAt(11, true),
        valueFamilyAt(12, true), valueFamilyAt(13, false), {K::Bank},
    };
    return p;
}

// Returns the very same static list, so the two writers cannot diverge.
const Places& bPorcRecTodo() { return bPorcAgeTodo(); }

namespace {
// Copies the places in order and drops each State place, so the writer receives one argument
// fewer.
Places valueFamilyWithoutState(const Places& places) {
    Places out;
    for (const Place& p : places)
        if (p.kind != K::State) out.push_back(p);
    return out;
}
}  // namespace

const Places& porcMaxUno() {
    // Built once, on the first call, from porcAgeUno's list, which gives 18 places.
    static const Places p = valueFamilyWithoutState(porcAgeUno());
    return p;
}

const Places& bPorcMaxTodo() {
    static const Places p = valueFamilyWithoutState(bPorcAgeTodo());
    return p;
}

// Trace: for porcAgeUno with box A "=2" and box D "1,500", the third argument is "=" (value 1,
// keep sign, unconverted) and the fifth is the amount rule's reading of "1,500". fields.at throws
// std::out_of_range for a Value place left at the default number 0.
QStringList arguments(const Places& places, const CallInput& in) {
    QStringList out;
    for (const Place& p : places) {
        switch (p.kind) {
        case K::Owner: out << in.owner; break;
        case K::Lottery: out << in.lottery; break;
        case K::Set: out << in.set; break;
        case K::State: out << in.state; break;
        case K::Bank: out << in.bank; break;
        case K::Value: {
            const QString v = keepSign(in.fields.at(static_cast<size_t>(p.value - 1)));
            out << (p.converted ? amountArgument(v) : v);
            break;
        }
        }
    }
    return out;
}

// The caller supplies the SQL quoting. Radio 5 excludes the three sign codes that radios 2 to 4
// each select. Each non-empty result starts with " and" so it can be appended straight after the
// list's own select.
QString filterCondition(int radio, const gvb::lotset::Quote& quote) {
    switch (radio) {
    case 2: return QStringLiteral(" and sig_lot(codigo_lot)=") + quote(QStringLiteral("N"));
    case 3: return QStringLiteral(" and sig_lot(codigo_lot)=") + quote(QStringLiteral("S"));
    case 4: return QStringLiteral(" and sig_lot(codigo_lot)=") + quote(QStringLiteral("P"));
    case 5:
        return QStringLiteral(" and  sig_lot(codigo_lot) NOT IN (") + quote(QStringLiteral("N")) + u',' +
               quote(QStringLiteral("S")) + u',' + quote(QStringLiteral("P")) + u')';
    default: return {};
    }
}

gvb::lotset::Variant setEditorChoices(const QString& xboto) {
    using gvb::lotset::Choice;
    using gvb::lotset::Quote;
    using gvb::lotset::SetKind;
    // Returns a statement builder for one signo_lot value, ordered by posicion; the quoting is
    // applied only when the builder is called with a Quote.
    auto bySign = [](const char* signo) {
        return [signo](const Quote& Q) {
            return QStringLiteral("SELECT codigo_lot,id FROM loterias_banca2 where signo_lot=") +
                   Q(QString::fromLatin1(signo)) + QStringLiteral(" order by posicion");
        };
    };
    // The animal choice selects by exclusion: every lottery whose signo_lot is none of the three
    // listed.
    auto figures = [](const Quote& Q) {
        return QStringLiteral("SELECT codigo_lot,id FROM loterias_banca2 where signo_lot not in (") + Q("SI") + u',' +
               Q("NO") + u',' + Q("PE") + QStringLiteral(") order by posicion");
    };
    // A fixed choice carries a stored code and no statement, while a multiple choice carries a
    // statement and no code.
    auto fixed = [](const char* shown, const char* hidden, const char* code) {
        return Choice{QString::fromUtf8(shown), QString::fromLatin1(hidden), SetKind::Fixed, QString::fromLatin1(code), {}, {}};
    };
    auto multiple = [](const char* shown, const char* hidden, gvb::lotset::Statement s) {
        return Choice{QString::fromUtf8(shown), QString::fromLatin1(hidden), SetKind::Lotteries, {}, std::move(s), {}};
    };
    const Choice todas = fixed("TODAS", "TT", "TT");
    const Choice sinSigno = fixed("TODAS S/SIGNO", "NO", "TN");
    const Choice conSigno = fixed("TODAS C/SIGNO", "SI", "TS");
    const Choice animales = fixed("TODAS ANIMALES", "TA", "TA");
    const Choice cuatro = fixed("TODAS 4 CIFRAS", "4C", "4C");
    const Choice mSin = multiple("MULTIPLES S/SIGNO", "MN", bySign("NO"));
    const Choice mCon = multiple("MULTIPLES C/SIGNO", "MS", bySign("SI"));
    const Choice mAni = multiple("MULTIPLES ANIMALES", "MA", figures);
    const Choice mCua = multiple("MULTIPLES 4 CIFRAS", "M4", bySign("PE"));

    gvb::lotset::Variant v;
    v.comma = gvb::lotset::CommaRule::AfterEveryId;
    v.entries = gvb::lotset::EntryStyle::StoredCode;
    // Filter "1" offers all nine choices, and filters "2" to "5" each offer their matching fixed
    // and multiple pair; any other text leaves choices empty.
    if (xboto == u"1") v.choices = {todas, sinSigno, conSigno, animales, cuatro, mSin, mCon, mAni, mCua};
    else if (xboto == u"2") v.choices = {sinSigno, mSin};
    else if (xboto == u"3") v.choices = {conSigno, mCon};
    else if (xboto == u"4") v.choices = {cuatro, mCua};
    else if (xboto == u"5") v.choices = {animales, mAni};
    return v;
}

// Radio 4 becomes "4", which setEditorChoices reads back as the pair for four-digit lotteries.
QString xbotoOf(int radio) { return QString::number(radio); }

}  // namespace gvb::valores
