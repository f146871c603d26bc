#include "lotteries/LotterySet.h"

#include <stdexcept>

namespace gvb::lotset {

SetArgument setArgument(const Variant& variant, int choice, const QStringList& tickedValues) {
    if (choice < 0 || choice >= static_cast<int>(variant.choices.size()))
        throw std::out_of_range("lottery set: no choice at that position");
    const Choice& c = variant.choices[static_cast<size_t>(choice)];
    if (c.kind == SetKind::Fixed) return {true, c.fixedCode, {}};
    if (tickedValues.isEmpty()) return {false, {}, kNoneTicked};

    QString list;
    if (c.kind == SetKind::Operators) list = QStringLiteral("O-");
    if (c.kind == SetKind::Products) list = QStringLiteral("P-");
    for (const QString& v : tickedValues) {
        const QString value = v.toUpper();
        list += value;
        if (c.kind != SetKind::Lotteries || variant.comma == CommaRule::AfterEveryId || value.size() == 3)
            list += u',';
    }
    return {true, list, {}};
}

QString lineWithState(const QString& value, const QString& state) {
    return value + u' ' + QString(qMax(0, 20 - static_cast<int>(value.size())), u' ') +
           (state == u"A" ? QStringLiteral("Activa") : QStringLiteral("Desactiva"));
}

Statement lotteriesOfKind(const QString& select, const QString& kind) {
    return [select, kind](const Quote& Q) { return select + u'=' + Q(kind) + QStringLiteral(" order by posicion"); };
}

Statement animalLotteries(const QString& select) {
    return [select](const Quote& Q) {
        return select + QStringLiteral(" NOT IN (") + Q(QStringLiteral("si")) + u',' + Q(QStringLiteral("no")) + u',' +
               Q(QStringLiteral("PE")) + QStringLiteral(") order by posicion");
    };
}

}  // namespace gvb::lotset
