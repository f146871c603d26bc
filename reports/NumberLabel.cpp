#include "reports/NumberLabel.h"

#include "core/base/Data.h"
#include "platform/Dialogs.h"

namespace gvb::rep {

namespace {

bool numberLabelPlainKind(const QString& sorte) {
    return sorte == QLatin1String("N") || sorte == QLatin1String("S") || sorte == QLatin1String("P");
}

// The animal at [kind letter as a hexadecimal digit][number]; empty when either is out of the table.
QString numberLabelAnimal(const TfrmData& d, const QString& sorte, const QString& numero) {
    bool okRow = false, okCol = false;
    const int row = sorte.toInt(&okRow, 16);
    const int col = numero.toInt(&okCol);
    if (!okRow || !okCol || row < 1 || row >= int(d.animal.size()) || col < 0 || col >= int(d.animal[0].size()))
        return {};
    return d.animal[row][col];
}

}  // namespace

void tellUnknownAnimals(int count, Notice how) {
    if (count <= 0) return;
    const QString text = QStringLiteral("No Existe....Animal: %1 %2 con un numero que no es animal de su loteria")
                             .arg(count)
                             .arg(count == 1 ? QStringLiteral("linea") : QStringLiteral("lineas"));
    if (how == Notice::Replacing) ShowNotice(text);
    else ShowMessage(text);
}

PlayedNumber showPlayed(const TfrmData& d, const QString& sorte, const QString& numero, const QString& signo,
                        int* unknownAnimals) {
    bool unknown = false;
    auto mark = [&](PlayedNumber shown) {
        if (!unknown) return shown;
        if (unknownAnimals) ++*unknownAnimals;
        return PlayedNumber{shown.numero, QStringLiteral("?")};
    };
    const QChar first = numero.isEmpty() ? QChar() : numero.at(0).toUpper();
    if (numberLabelPlainKind(sorte)) {
        if (first == QLatin1Char('B')) return {QStringLiteral("Bolet."), numero};
        return {numero, signo};
    }
    if (first == QLatin1Char('B')) return {};
    if (first == QLatin1Char('T') || first == QLatin1Char('C'))
        return {QStringLiteral("Pleta"), TfrmData::armopleta(numero)};
    if (d.ObtenerLoteCfgDesdeArreglo(sorte)) {
        const QString n = numero.compare(QLatin1String("Z0"), Qt::CaseInsensitive) == 0 ? QStringLiteral("0") : numero;
        const QString label = d.valida2(n, sorte, &unknown);
        if (unknown) return mark({n, QString()});
        const qsizetype star = label.indexOf(QLatin1Char('*'));
        if (star < 0) return {label, QString()};
        return {label.left(star), label.mid(star + 1)};
    }
    // "Z0" is stored only for the zero of a lottery with the zero slot, whatever the catalogue in
    // memory says of the lottery: the zero and the slot's animal (number 100), as valida4 shows it.
    if (numero.compare(QLatin1String("Z0"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("0"), numberLabelAnimal(d, sorte, QStringLiteral("100"))};
    if (sorte == QLatin1String("F")) {
        if (numero.size() == 4) return mark({TfrmData::cambio_nro(numero), d.valida5(numero, &unknown)});
        // One animal of the two-animal draw: its own name, the first of the row's two.
        return {TfrmData::cambio_nro(numero), numberLabelAnimal(d, sorte, numero).section(QLatin1Char('*'), 0, 0)};
    }
    return {TfrmData::cambio_nro(numero), numberLabelAnimal(d, sorte, numero)};
}

}  // namespace gvb::rep
