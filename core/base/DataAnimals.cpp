// The animal-lottery tables of the data module: the configuration rows of the animal lotteries and
// the animal names by lottery sign and number, loaded at sign-in, and the labels built from them.
#include "core/base/Data.h"

#include <map>

namespace {

constexpr int kSignF = 15;   // the combined table: each entry is "name*name2"

int toInteger(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) throw gvb::ConversionError("'" + text.toStdString() + "' no es un valor entero valido");
    return v;
}

int hexToInteger(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 16);
    if (!ok) throw gvb::ConversionError("'" + text.toStdString() + "' no es un valor hexadecimal valido");
    return v;
}

void noSuchAnimal(bool* unknown) {
    if (unknown) *unknown = true;
    else gvb::notify(gvb::NoticeKind::Message, QStringLiteral("No Existe....Animal"));
}

}  // namespace

void TfrmData::CargarArregloLoterias() {
    ArregloLoterias.clear();
    Query1->Close();
    Query1->SQL.Clear();
    Query1->SQL.Add(QStringLiteral("SELECT codigo_lot, signo_lot, lote_cfg FROM loterias_banca2 WHERE SUBSTRING(signo_lot, 1, 1) NOT IN (") +
                    Q("S") + QStringLiteral(",") + Q("N") + QStringLiteral(",") + Q("P") + QStringLiteral(")"));
    if (Ejecutar(Query1)) {
        for (; !Query1->Eof(); Query1->Next())
            ArregloLoterias.push_back({Query1->FieldByName(QStringLiteral("codigo_lot")).AsString(),
                                       Query1->FieldByName(QStringLiteral("signo_lot")).AsString().left(1),
                                       Query1->FieldByName(QStringLiteral("lote_cfg")).AsString()});
    }
    Query1->Close();
}

bool TfrmData::ObtenerLoteCfgDesdeArreglo(const QString& SignoLot) const {
    for (const auto& row : ArregloLoterias)
        if (row.signo.compare(SignoLot, Qt::CaseInsensitive) == 0 && row.lote_cfg.size() >= 9 &&
            row.lote_cfg[8] == QLatin1Char('1'))
            return true;
    return false;
}

void TfrmData::ElAnimal() {
    CargarArregloLoterias();
    for (auto& row : animal) row.fill(QString());
    Query1->Close();
    Query1->SQL.Clear();
    Query1->SQL.Add(QStringLiteral("SELECT * from animalitos"));
    if (Ejecutar(Query1)) {
        // Each animal goes to the slot of its own number: the zero animal ("0") to slot 90, or 100
        // when its lottery keeps the zero there; "00" to slot 0; animal n to slot n. A row whose
        // sign or number falls outside the table is skipped.
        std::map<int, bool> zeroSlotOf;
        for (; !Query1->Eof(); Query1->Next()) {
            const QString key = Query1->FieldByName(QStringLiteral("tipo_sorteo")).AsString().trimmed();
            bool ok = false;
            const int sign = key.toInt(&ok, 16);
            if (!ok || sign < 1 || sign > kSignF) continue;
            const QString id = Query1->FieldByName(QStringLiteral("id_animal")).AsString().trimmed();
            int slot;
            if (id == QLatin1String("0")) {
                auto it = zeroSlotOf.find(sign);
                if (it == zeroSlotOf.end()) it = zeroSlotOf.emplace(sign, ObtenerLoteCfgDesdeArreglo(key)).first;
                slot = sign != kSignF && it->second ? 100 : 90;
            } else {
                slot = id.toInt(&ok);
                if (!ok || slot < 0 || slot > 101) continue;
            }
            QString name = Query1->FieldByName(QStringLiteral("nom_animal")).AsString();
            if (sign == kSignF) name += QLatin1Char('*') + Query1->FieldByName(QStringLiteral("nom_animal2")).AsString();
            animal[sign][slot] = name;
        }
    }
    Query1->Close();
}

QString TfrmData::cambio_nro(const QString& Caco) {
    if (Caco == QLatin1String("90")) return QStringLiteral("0");
    if (Caco == QLatin1String("0")) return QStringLiteral("90");
    return Caco;
}

namespace {
const QString& lookup(const std::array<std::array<QString, 102>, 16>& animal, int sign, int slot) {
    static const QString none;
    if (sign < 1 || sign > kSignF || slot < 0 || slot > 101) return none;
    return animal[sign][slot];
}
}  // namespace

QString TfrmData::valida2(const QString& A, const QString& B, bool* unknown) const {
    const int slot = A == QLatin1String("0") ? 100 : toInteger(A);
    const QString& name = lookup(animal, hexToInteger(B), slot);
    if (name.isEmpty()) {
        noSuchAnimal(unknown);
        return {};
    }
    return A + QLatin1Char('*') + name;
}

QString TfrmData::valida4(const QString& A, const QString& B, const QString& C) const {
    if (C == QLatin1String("N") || C == QLatin1String("S") || C == QLatin1String("P"))
        return A + QLatin1Char('*') + B;
    const int sign = hexToInteger(C);
    QString shown;
    QString name;
    if (A == QLatin1String("Z0")) {
        // "Z0" is stored only for the zero of a lottery with the zero slot, whatever the loaded
        // catalogue says of it.
        shown = QStringLiteral("0");
        name = lookup(animal, sign, 100);
    } else if (ObtenerLoteCfgDesdeArreglo(C)) {
        shown = A;
        name = lookup(animal, sign, toInteger(A));
    } else {
        shown = A == QLatin1String("90") ? QStringLiteral("0") : A;
        if (A.size() == 2) name = lookup(animal, sign, toInteger(A));
    }
    return shown + QLatin1Char('*') + name;
}

QString TfrmData::valida5(const QString& A, bool* unknown) const {
    const QString& first = lookup(animal, kSignF, toInteger(A.mid(0, 2)));
    const QString& second = lookup(animal, kSignF, toInteger(A.mid(2, 2)));
    const qsizetype star1 = first.indexOf(QLatin1Char('*'));
    const QString name1 = star1 < 0 ? QString() : first.left(star1).left(4);
    const QString name2 = second.mid(second.indexOf(QLatin1Char('*')) + 1, 4);
    if (name1.isEmpty() || name2.isEmpty()) {
        noSuchAnimal(unknown);
        return {};
    }
    return name1 + QLatin1Char('/') + name2;
}

QString TfrmData::armopleta(const QString& Caco) {
    const QString rest = Caco.mid(1);
    if (rest.size() % 2 != 0)
        throw gvb::ConversionError("'" + Caco.toStdString() + "' no es una jugada de pares de numeros");
    QString out;
    for (qsizetype i = 0; i < rest.size(); i += 2) {
        QString group = rest.mid(i, 2);
        if (group == QLatin1String("90")) group = QStringLiteral("0");
        out += QLatin1Char('*') + group;
    }
    return out + QLatin1Char('*');
}
