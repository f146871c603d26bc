/*
 * Builds and reads the small JSON objects the program keeps in columns and sends as requests.
 * Writer appends pairs to its body in call order, placing the Layout's separators itself, and
 * carries two one-shot settings, an extra blank and a colon, that affect only the next pair;
 * document() wraps the body in the layout's opening and closing text. Reader parses once with Qt's
 * JSON parser and keeps each top-level value flattened to text, so its lookups are linear scans
 * over key lists. The family functions build their documents through Writer, directly or through
 * writeSetting, which walks a setting's declared keys in order.
 */
#include "core/base/JsonText.h"

#include "platform/base/Regional.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <map>
#include <stdexcept>

namespace gvb::json {

QString escaped(const QString& value) {
    QString out;
    // Room for a few escapes on top of the plain length.
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// ---- Writer -----------------------------------------------------------------------------------

void Writer::key(const QString& key) {
    // The comma goes only before the second and later pairs; an extra blank comes after that
    // comma, so "municipio" : 2, then extraBlank gives ",  " before the next key.
    if (!first_) body_ += QLatin1String(layout_.comma);
    if (extra_) body_ += QLatin1Char(' ');
    first_ = false;
    // Both one-shot settings are cleared here, so extraBlank() and colon() must be called again
    // before each pair they should affect.
    extra_ = false;
    // A colon set through colon() replaces the layout's for this key alone, and colon_ is reset on
    // the next line.
    body_ += QLatin1Char('"') + escaped(key) + QLatin1Char('"') + QLatin1String(colon_ ? colon_ : layout_.colon);
    colon_ = nullptr;
}

Writer& Writer::text(const QString& k, const QString& value) {
    key(k);
    body_ += QLatin1Char('"') + escaped(value) + QLatin1Char('"');
    return *this;
}

Writer& Writer::number(const QString& k, qint64 value) {
    key(k);
    // Written bare, with no quotes.
    body_ += QString::number(value);
    return *this;
}

Writer& Writer::texts(const QString& k, const QStringList& values) {
    key(k);
    body_ += QLatin1Char('[');
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Array elements are always joined by a bare "," whatever the layout's comma is.
        if (i > 0) body_ += QLatin1Char(',');
        body_ += QLatin1Char('"') + escaped(values[i]) + QLatin1Char('"');
    }
    body_ += QLatin1Char(']');
    return *this;
}

Writer& Writer::extraBlank() {
    extra_ = true;
    return *this;
}

Writer& Writer::colon(const char* colon) {
    colon_ = colon;
    return *this;
}

// Writer(kCompact).text("a", "b").document() gives {"a":"b"}; with no pairs it gives "{}" under
// kCompact and "{ }" under kAgencyLayout.
QString Writer::document() const { return QLatin1String(layout_.open) + body_ + QLatin1String(layout_.close); }

// ---- Reader -----------------------------------------------------------------------------------

namespace {

QString jsonTextOf(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers below 9e15 in magnitude are printed without a fraction (3.0 gives "3");
        // others use up to 17 significant digits (2.5 gives "2.5").
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
    case QJsonValue::Object: {
        // Arrays and objects are kept as compact JSON text, which texts() parses again.
        const QJsonDocument inner = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
        return QString::fromUtf8(inner.toJson(QJsonDocument::Compact));
    }
    // Null and undefined values read as an empty string.
    default: return {};
    }
}

}  // namespace

Reader::Reader(const QString& document) {
    // A text of five characters or fewer leaves the reader empty and not valid, with no error
    // text.
    if (document.size() <= 5) return;
    empty_ = false;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(document.toUtf8(), &err);
    // A parse failure keeps the reader not empty and not valid, with the parser's message in
    // error_.
    if (err.error != QJsonParseError::NoError) {
        error_ = err.errorString();
        return;
    }
    if (!doc.isObject()) {
        error_ = QStringLiteral("not a JSON object");
        return;
    }
    valid_ = true;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // Both lists take every key; has() looks at present_, text() at values_, so a key holding
        // null is present yet reads as "".
        present_.push_back(it.key());
        values_.emplace_back(it.key(), jsonTextOf(it.value()));
    }
}

bool Reader::has(const QString& key) const {
    for (const auto& k : present_)
        if (k == key) return true;
    return false;
}

QString Reader::text(const QString& key) const {
    for (const auto& [k, v] : values_)
        if (k == key) return v;
    return {};
}

std::optional<qint64> Reader::integer(const QString& key) const {
    if (!has(key)) return std::nullopt;
    bool ok = false;
    // The text is trimmed and must parse wholly as an integer: a stored 2.0 reads as "2" and gives
    // 2, while "12.5" gives nullopt.
    const qint64 n = text(key).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<QStringList> Reader::texts(const QString& key) const {
    if (!has(key)) return std::nullopt;
    // The value's text is parsed again, so a string value whose text is itself a JSON array also
    // reads as an array here.
    const QJsonDocument doc = QJsonDocument::fromJson(text(key).toUtf8());
    if (!doc.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& v : doc.array()) out << jsonTextOf(v);
    return out;
}

// ---- families ---------------------------------------------------------------------------------

QString writeSetting(const Layout& layout, const settings::Setting& setting,
                     const std::function<QVariant(std::string_view name)>& value,
                     const std::function<void(Writer&, std::string_view name)>& before) {
    Writer w(layout);
    for (const settings::Key& k : setting.keys) {
        // before runs ahead of the key, so an extraBlank it sets applies to that very key.
        if (before) before(w, k.name);
        const QString name = QString::fromUtf8(k.name.data(), static_cast<qsizetype>(k.name.size()));
        const QVariant v = value(k.name);
        // Each kind converts the QVariant its own way; a value that does not convert comes out as
        // an empty string, an empty list or 0.
        switch (k.kind) {
        case settings::Kind::Text: w.text(name, v.toString()); break;
        case settings::Kind::Number: w.number(name, v.toLongLong()); break;
        case settings::Kind::Texts: w.texts(name, v.toStringList()); break;
        }
    }
    return w.document();
}

QString settingText(const Reader& r, const settings::Key& key) {
    const QString name = QString::fromUtf8(key.name.data(), static_cast<qsizetype>(key.name.size()));
    // The declared default is used only when the key is absent; a key that is present but null
    // reads as "".
    return r.has(name) ? r.text(name) : QString::fromUtf8(key.fallback.data(), static_cast<qsizetype>(key.fallback.size()));
}

QString settingSql(const settings::Setting& setting, const settings::Key& key,
                   const std::function<QString(const QString&)>& quote, const QString& column) {
    const auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); };
    // The column name goes in unquoted, as given; an empty column argument falls back to the
    // setting's own column, and only the key name and the default pass through quote.
    return QStringLiteral("IFNULL(exjs(") + (column.isEmpty() ? text(setting.column) : column) + QLatin1Char(',') +
           quote(text(key.name)) + QStringLiteral("),") + quote(text(key.fallback)) + QLatin1Char(')');
}

namespace {

QString shortDateOf(const QDate& d) {
    // An invalid date, such as a missing retirement date, is written as "".
    if (!d.isValid()) return {};
    return QString::fromStdString(regional::shortDate(regional::Date{d.year(), d.month(), d.day()}));
}

QDate dateOf(const QString& text) {
    const auto d = regional::parseShortDate(text.trimmed().toStdString());
    // Text that does not parse as a regional short date gives a null QDate.
    return d ? QDate(d->year, d->month, d->day) : QDate();
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QString agencyData(const AgencyData& a) {
    // The blank pattern is the column's own: ", " between pairs, two blanks before "parroquia".
    const std::map<std::string_view, QVariant> values{
        {"estado", a.estado},
        {"municipio", a.municipio},
        {"parroquia", a.parroquia},
        {"ciudad", a.ciudad},
        {"cedula", a.cedula},
        {"fecha_entrada", shortDateOf(a.fecha_entrada)},
        {"fecha_salida", shortDateOf(a.fecha_salida)},
        {"anulados", a.anulados},
        {"otros", flag(a.otros)},
        {"por_polla", a.por_polla},
        {"pidecliente", flag(a.pidecliente)},
    };
    // values.at throws std::out_of_range for any key kAgeData declares that the map above lacks,
    // so the map must cover all of them.
    return writeSetting(
        kAgencyLayout, settings::kAgeData, [&](std::string_view name) { return values.at(name); },
        [](Writer& w, std::string_view name) {
            // Together with the comma this gives ", " plus one more blank before "parroquia".
            if (name == "parroquia") w.extraBlank();
        });
}

std::optional<AgencyData> readAgencyData(const QString& document) {
    using settings::kAgeData;
    const Reader r(document);
    if (!r.valid()) return std::nullopt;
    const auto text = [&](std::string_view name) { return settingText(r, settings::key(kAgeData, name)); };
    AgencyData a;
    a.estado = text("estado");
    // A missing or non-integer value falls back to the declared default parsed as an integer; a
    // default that does not parse gives 0.
    a.municipio = r.integer(QStringLiteral("municipio"))
                      .value_or(QString::fromUtf8(settings::key(kAgeData, "municipio").fallback).toLongLong());
    a.parroquia = r.integer(QStringLiteral("parroquia"))
                      .value_or(QString::fromUtf8(settings::key(kAgeData, "parroquia").fallback).toLongLong());
    a.ciudad = text("ciudad");
    a.cedula = text("cedula");
    a.fecha_entrada = dateOf(text("fecha_entrada"));
    a.fecha_salida = dateOf(text("fecha_salida"));
    a.anulados = text("anulados");
    // Any text but "0", an empty one included, reads as true; the same holds for pidecliente.
    a.otros = text("otros") != QLatin1String("0");
    a.por_polla = text("por_polla");
    a.pidecliente = text("pidecliente") != QLatin1String("0");
    return a;
}

QString groupDocument(const GroupDocument& g) {
    // Pairs in this fixed order on one line with no blanks; cobranza goes as the string "1" or
    // "0".
    return Writer(kCompact)
        .text(QStringLiteral("grupo"), g.grupo)
        .text(QStringLiteral("descripcion"), g.descripcion)
        .text(QStringLiteral("cobranza"), flag(g.cobranza))
        .text(QStringLiteral("ban"), g.ban)
        .text(QStringLiteral("usu"), g.usu)
        .text(QStringLiteral("tok"), g.tok)
        .document();
}

QString collectorRequest(const CollectorRequest& c) {
    const QString& o = c.orden;
    const bool collector = o == QLatin1String("agregar") || o == QLatin1String("modificar") ||
                           o == QLatin1String("eliminar");
    const bool device = o == QLatin1String("agregadisp") || o == QLatin1String("eliminadisp");
    const bool plain = o == QLatin1String("desbloquear") || o == QLatin1String("eliminattdisp");
    // The order is checked before anything is built, so an unknown order throws std::logic_error
    // and yields no document.
    if (!collector && !device && !plain) throw std::logic_error("unknown collector order: " + o.toStdString());
    Writer w(kCommaBlank);
    // Key order is usu, ban, tok, orden, dispoid for device orders only, cobradorusu, then the
    // seven collector keys: twelve keys for a collector order, six for a device order and five for
    // the others.
    w.text(QStringLiteral("usu"), c.usu).text(QStringLiteral("ban"), c.ban).text(QStringLiteral("tok"), c.tok);
    w.text(QStringLiteral("orden"), o);
    if (device) w.text(QStringLiteral("dispoid"), c.dispoid);
    w.text(QStringLiteral("cobradorusu"), c.cobradorusu);
    if (collector) {
        w.text(QStringLiteral("clave"), c.clave)
            .text(QStringLiteral("nombre"), c.nombre)
            .text(QStringLiteral("apellido"), c.apellido)
            .text(QStringLiteral("direccion"), c.direccion)
            .text(QStringLiteral("telefono"), c.telefono)
            .text(QStringLiteral("estado"), c.estado)
            .text(QStringLiteral("moneda"), c.moneda);
    }
    return w.document();
}

QString conceptOptions(const ConceptOptions& o) {
    // MontosCero goes as the string "true" or "false", not a JSON boolean; as in agencyData, every
    // key kCargoData declares must be in this map or at() throws.
    const std::map<std::string_view, QVariant> values{
        {"filtros", o.filtros},           {"xcol", o.xcol},
        {"NrocolBrutas", o.NrocolBrutas}, {"MontosCero", o.MontosCero ? QStringLiteral("true") : QStringLiteral("false")},
        {"Pos_cod_2", o.Pos_cod_2},
    };
    return writeSetting(kCompact, settings::kCargoData, [&](std::string_view name) { return values.at(name); });
}


QString consolidatedRequest(const ConsolidatedRequest& r) {
    static constexpr Layout kConsolidated{"{", " : ", ", ", " }"};
    static constexpr const char* kTight = " :";
    static constexpr const char* kBare = ":";
    // 2026-12-01 gives 20261201; an invalid date gives an empty string, which converts to 0.
    auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toLongLong(); };
    Writer w(kConsolidated);
    // extraBlank before f2 gives ",  " ahead of "f2", and colon(kTight) must sit directly before
    // tiprep because each pair clears it.
    w.text(QStringLiteral("rec"), r.rec)
        .number(QStringLiteral("f1"), day(r.f1))
        .extraBlank()
        .number(QStringLiteral("f2"), day(r.f2))
        .number(QStringLiteral("nivrep"), r.nivrep)
        .colon(kTight)
        .text(QStringLiteral("tiprep"), r.tiprep);
    // For any kind but "codigo" the three pairs follow with two blanks before cual and a bare ":"
    // after each key.
    if (r.tiprep != kPorCodigo) {
        w.extraBlank()
            .colon(kBare)
            .number(QStringLiteral("cual"), r.cual)
            .colon(kBare)
            .number(QStringLiteral("ano"), r.ano)
            .colon(kBare)
            .number(QStringLiteral("mes"), r.mes);
    }
    // The tight colon is set anew before ban, usu and tok, since each pair resets it.
    return w.colon(kTight)
        .text(QStringLiteral("ban"), r.ban)
        .colon(kTight)
        .text(QStringLiteral("usu"), r.usu)
        .colon(kTight)
        .text(QStringLiteral("tok"), r.tok)
        .document();
}

}  // namespace gvb::json
