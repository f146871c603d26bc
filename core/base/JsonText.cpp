#include "core/base/JsonText.h"

#include "platform/base/Regional.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <stdexcept>

namespace gvb::json {

QString escaped(const QString& value) {
    QString out;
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
    if (!first_) body_ += QLatin1String(layout_.comma);
    if (extra_) body_ += QLatin1Char(' ');
    first_ = false;
    extra_ = false;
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
    body_ += QString::number(value);
    return *this;
}

Writer& Writer::texts(const QString& k, const QStringList& values) {
    key(k);
    body_ += QLatin1Char('[');
    for (qsizetype i = 0; i < values.size(); ++i) {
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

QString Writer::document() const { return QLatin1String(layout_.open) + body_ + QLatin1String(layout_.close); }

// ---- Reader -----------------------------------------------------------------------------------

namespace {

QString jsonTextOf(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
    case QJsonValue::Object: {
        const QJsonDocument inner = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
        return QString::fromUtf8(inner.toJson(QJsonDocument::Compact));
    }
    default: return {};
    }
}

}  // namespace

Reader::Reader(const QString& document) {
    if (document.size() <= 5) return;
    empty_ = false;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(document.toUtf8(), &err);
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
    const qint64 n = text(key).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<QStringList> Reader::texts(const QString& key) const {
    if (!has(key)) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text(key).toUtf8());
    if (!doc.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& v : doc.array()) out << jsonTextOf(v);
    return out;
}

// ---- families ---------------------------------------------------------------------------------

namespace {

QString shortDateOf(const QDate& d) {
    if (!d.isValid()) return {};
    return QString::fromStdString(regional::shortDate(regional::Date{d.year(), d.month(), d.day()}));
}

QDate dateOf(const QString& text) {
    const auto d = regional::parseShortDate(text.trimmed().toStdString());
    return d ? QDate(d->year, d->month, d->day) : QDate();
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QString agencyData(const AgencyData& a) {
    // The blank pattern is the column's own: ", " between pairs, two blanks before "parroquia".
    return Writer(kAgencyLayout)
        .text(QStringLiteral("estado"), a.estado)
        .number(QStringLiteral("municipio"), a.municipio)
        .extraBlank()
        .number(QStringLiteral("parroquia"), a.parroquia)
        .text(QStringLiteral("ciudad"), a.ciudad)
        .text(QStringLiteral("cedula"), a.cedula)
        .text(QStringLiteral("fecha_entrada"), shortDateOf(a.fecha_entrada))
        .text(QStringLiteral("fecha_salida"), shortDateOf(a.fecha_salida))
        .text(QStringLiteral("anulados"), a.anulados)
        .text(QStringLiteral("otros"), flag(a.otros))
        .text(QStringLiteral("por_polla"), a.por_polla)
        .text(QStringLiteral("pidecliente"), flag(a.pidecliente))
        .document();
}

std::optional<AgencyData> readAgencyData(const QString& document) {
    const Reader r(document);
    if (!r.valid()) return std::nullopt;
    AgencyData a;
    a.estado = r.text(QStringLiteral("estado"));
    a.municipio = r.integer(QStringLiteral("municipio")).value_or(-1);
    a.parroquia = r.integer(QStringLiteral("parroquia")).value_or(-1);
    a.ciudad = r.text(QStringLiteral("ciudad"));
    a.cedula = r.text(QStringLiteral("cedula"));
    a.fecha_entrada = dateOf(r.text(QStringLiteral("fecha_entrada")));
    a.fecha_salida = dateOf(r.text(QStringLiteral("fecha_salida")));
    a.anulados = r.text(QStringLiteral("anulados"));
    a.otros = r.has(QStringLiteral("otros")) && r.text(QStringLiteral("otros")) != QLatin1String("0");
    a.por_polla = r.has(QStringLiteral("por_polla")) ? r.text(QStringLiteral("por_polla")) : QStringLiteral("0");
    a.pidecliente =
        r.has(QStringLiteral("pidecliente")) && r.text(QStringLiteral("pidecliente")) != QLatin1String("0");
    return a;
}

QString groupDocument(const GroupDocument& g) {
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
    if (!collector && !device && !plain) throw std::logic_error("unknown collector order: " + o.toStdString());
    Writer w(kCommaBlank);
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
    return Writer(kCompact)
        .texts(QStringLiteral("filtros"), o.filtros)
        .text(QStringLiteral("xcol"), o.xcol)
        .text(QStringLiteral("NrocolBrutas"), o.NrocolBrutas)
        .text(QStringLiteral("MontosCero"), o.MontosCero ? QStringLiteral("true") : QStringLiteral("false"))
        .text(QStringLiteral("Pos_cod_2"), o.Pos_cod_2)
        .document();
}


QString consolidatedRequest(const ConsolidatedRequest& r) {
    static constexpr Layout kConsolidated{"{", " : ", ", ", " }"};
    static constexpr const char* kTight = " :";
    static constexpr const char* kBare = ":";
    auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toLongLong(); };
    Writer w(kConsolidated);
    w.text(QStringLiteral("rec"), r.rec)
        .number(QStringLiteral("f1"), day(r.f1))
        .extraBlank()
        .number(QStringLiteral("f2"), day(r.f2))
        .number(QStringLiteral("nivrep"), r.nivrep)
        .colon(kTight)
        .text(QStringLiteral("tiprep"), r.tiprep);
    if (r.tiprep != kPorCodigo) {
        w.extraBlank()
            .colon(kBare)
            .number(QStringLiteral("cual"), r.cual)
            .colon(kBare)
            .number(QStringLiteral("ano"), r.ano)
            .colon(kBare)
            .number(QStringLiteral("mes"), r.mes);
    }
    return w.colon(kTight)
        .text(QStringLiteral("ban"), r.ban)
        .colon(kTight)
        .text(QStringLiteral("usu"), r.usu)
        .colon(kTight)
        .text(QStringLiteral("tok"), r.tok)
        .document();
}

}  // namespace gvb::json
