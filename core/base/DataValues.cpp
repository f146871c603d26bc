// The data module's value routines: picker codes, SQL dates, date windows, names, money rounding,
// separators, the number-key filter, payment and device texts, weekdays, week numbers, backslashes
// and the program's version.
#include "core/base/Data.h"

#include <cmath>

// Returns the text before the first blank, e.g. "12 Azul" gives "12"; a text with no blank gives
// an empty string, not the whole text.
QString TfrmData::mino(const QString& fmino) {
    const qsizetype p = fmino.indexOf(QLatin1Char(' '));
    return p < 0 ? QString() : fmino.left(p);
}

QString TfrmData::lafecha(const QString& lafe) {
    // day/month/year: each part runs to the next "/"; a missing "/" leaves an empty part.
    QString s = lafe;
    // For "5/3/2024" the first call takes "05", the second "03", and "2024" is left in s. When no
    // "/" is left, p is -1, remove(0, 0) changes nothing and the part is empty.
    auto takePart = [&s] {
        const qsizetype p = s.indexOf(QLatin1Char('/'));
        QString part = p < 0 ? QString() : s.left(p);
        // A one-digit day or month gets a leading zero so the result always has two digits per
        // part.
        if (part.size() == 1) part.prepend(QLatin1Char('0'));
        s.remove(0, p + 1);
        return part;
    };
    const QString day = takePart();
    const QString month = takePart();
    // Year, then month, then day: "5/3/2024" gives "20240305", and a text with no "/" comes back
    // unchanged.
    return s + month + day;
}

QString TfrmData::nom_age(const QString& age) {
    // Runs the server function cualnombre on the quoted code through the shared SQL1 query, which
    // loses whatever result it held before; the query is closed again once the name is read.
    SQL1->Close();
    SQL1->SQL.Clear();
    SQL1->SQL.Add(QStringLiteral("SELECT cualnombre(") + Q(age) + QStringLiteral(") as Yeap"));
    SQL1->Open();
    const QString name = SQL1->FieldByName(QStringLiteral("Yeap")).AsString();
    SQL1->Close();
    return name;
}

double TfrmData::RoundEuros(double X) {
    // Half up to thousandths, then half up to hundredths from that whole number of thousandths.
    const long double a = std::fabs(static_cast<long double>(X));
    // Trace for 2.345: scaled is about 2345.5, t is 2345, q starts at 234, t % 10 is 5 so q
    // becomes 235, and the result is 2.35. The sign is taken off first and put back at the end, so
    // -2.345 gives -2.35.
    const long double scaled = a * 1000.0L + 0.5L;
    // NaN, infinity and magnitudes whose thousandths would not fit in a long long come back
    // unchanged.
    if (!std::isfinite(X) || scaled >= 9.0e18L) return X;
    const long long t = static_cast<long long>(scaled);
    long long q = t / 10;
    if (t % 10 >= 5) ++q;
    const double r = static_cast<double>(q) / 100.0;
    return X < 0 ? -r : r;
}

QString TfrmData::cambio(const QString& Caco) {
    QString s = Caco;
    // Only the first comma becomes a dot: "1,234,5" gives "1.234,5". cambio2 below does the
    // reverse for the first dot.
    const qsizetype p = s.indexOf(QLatin1Char(','));
    if (p >= 0) s[p] = QLatin1Char('.');
    return s;
}

QString TfrmData::cambio2(const QString& Caco) {
    QString s = Caco;
    const qsizetype p = s.indexOf(QLatin1Char('.'));
    if (p >= 0) s[p] = QLatin1Char(',');
    return s;
}

QString TfrmData::cambiopto(const QString& Caco) {
    QString s = Caco;
    // Every dot is removed: "1.234.567" gives "1234567".
    s.remove(QLatin1Char('.'));
    return s;
}

QString TfrmData::cambiocoma(const QString& Caco, QChar decimalSeparator) {
    QString s = Caco;
    // Commas are removed only when the decimal separator is a dot; with any other separator the
    // text is returned as it came.
    if (decimalSeparator == QLatin1Char('.')) s.remove(QLatin1Char(','));
    return s;
}

QString TfrmData::cambio4(const QString& Caco, QChar decimalSeparator) {
    QString s = Caco;
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].unicode() <= ' ') --end;
    s.truncate(end);
    // The separator that is not the decimal one is dropped: with "," the text "1.234,5" gives
    // "1234,5". A separator other than "," or "." leaves the text only trimmed.
    if (decimalSeparator == QLatin1Char(',')) s.remove(QLatin1Char('.'));
    else if (decimalSeparator == QLatin1Char('.')) s.remove(QLatin1Char(','));
    return s;
}

QString TfrmData::SoloNro(QChar key) {
    const char16_t k = key.unicode();
    // Backspace (8), Enter (13), "+", "-", ".", the digits and "Z" pass with an empty result; any
    // other key shows the notice and returns "t".
    if (k == 8 || k == 13 || k == u'+' || k == u'-' || k == u'.' || (k >= u'0' && k <= u'9') || k == u'Z')
        return {};
    gvb::notify(gvb::NoticeKind::Message, QStringLiteral("Por favor introduzca numeros"));
    return QStringLiteral("t");
}

QString TfrmData::tipopago(const QString& Caco) {
    if (Caco == QLatin1String("0")) return QStringLiteral("Efectivo");
    if (Caco == QLatin1String("1")) return QStringLiteral("Tranferencia");
    if (Caco == QLatin1String("2")) return QStringLiteral("Deposito");
    if (Caco == QLatin1String("3")) return QStringLiteral("Cheque");
    // A code with no text of its own is returned as it came, as in tipodispo below.
    return Caco;
}

QString TfrmData::tipodispo(const QString& Caco) {
    if (Caco == QLatin1String("1")) return QStringLiteral("Celular");
    if (Caco == QLatin1String("2")) return QStringLiteral("Table");
    if (Caco == QLatin1String("3")) return QStringLiteral("Otro Dispo.");
    return Caco;
}

QString TfrmData::Dianombre(const QDate& datetime) {
    static const char* const names[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    const int d = datetime.dayOfWeek();   // 1 = Monday
    // QDate::dayOfWeek gives 0 for an invalid date, so an invalid date yields an empty name.
    return d >= 1 && d <= 7 ? QString::fromUtf8(names[d - 1]) : QString();
}

// The ISO 8601 week number from QDate; 0 for an invalid date.
int TfrmData::GetWeekNumber(const QDate& ADate) { return ADate.weekNumber(); }

QString TfrmData::insertaresla(const QString& Caso) {
    QString s = Caso;
    // Each backslash is doubled: "C:\x" gives "C:\\x".
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return s;
}

QString TfrmData::GetAppVersion() {
    // The program's version is major.minor.release[.build]; the build number is left out.
    const QStringList parts = QStringLiteral(GVB_VERSION).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    QStringList three = parts.mid(0, 3);
    while (three.size() < 3) three << QStringLiteral("0");
    return QLatin1Char(' ') + three.join(QLatin1Char('.'));
}
