#pragma once
// The JSON documents the network's and the lotteries' forms send as text and read back from
// columns. Each family keeps the exact layout the server and the other programs that share these
// columns expect (fixed key order, its own blanks); every value is escaped, so a quote, a backslash
// or a line break typed in a field stays inside its own value and can never add or change a key.
//
//   const QString doc = gvb::json::Writer(gvb::json::kCompact)
//                           .text("grupo", code).text("descripcion", description).document();
//
//   gvb::json::Reader r(query->FieldByName("age_data").AsString());
//   if (!r.empty()) cedula = r.text("cedula");
//
// The three families:
//   agency data (agencias_banca.age_data)   {"estado" : "1", "municipio" : 2,  "parroquia" : 3, ... }
//   group document (AddGrp, EditGrp)        {"grupo":"01","descripcion":"x",...}
//   collector request (bl_cobradores)       {"usu":"red", "ban":"0001", ...}
//   concept options (cargos_concepto)       {"filtros":["Total"],"xcol":"2",...}
//   consolidated sales (bl_venta_global_consolidada)
//                                           {"rec" : "R1", "f1" : 20261201,  "f2" : 20261231, ... }
// Dates inside documents are the regional short date (dd/mm/yyyy), written from a QDate.
#include "core/base/StoredSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace gvb::json {

// The text of a value as it goes between the quotes of a JSON string: '"' and '\' get a backslash,
// control characters become \n, \r, \t, \b, \f or \u00XX. Everything else stays as it is.
QString escaped(const QString& value);

// Where the blanks go.
struct Layout {
    const char* open;    // before the first pair
    const char* colon;   // between a key and its value
    const char* comma;   // between two pairs
    const char* close;   // after the last pair
};
inline constexpr Layout kAgencyLayout{"{", " : ", ", ", " }"};
inline constexpr Layout kCompact{"{", ":", ",", "}"};
inline constexpr Layout kCommaBlank{"{", ":", ", ", "}"};

// Builds one object in the order the pairs are added.
class Writer {
public:
    explicit Writer(const Layout& layout) : layout_(layout) {}
    Writer& text(const QString& key, const QString& value);   // "key":"value", escaped
    Writer& number(const QString& key, qint64 value);          // "key":value, a bare integer
    Writer& texts(const QString& key, const QStringList& values);   // "key":["a","b"], each escaped
    // One more blank before the next pair (a family whose layout has one).
    Writer& extraBlank();
    // The next pair's colon in place of the layout's (a family whose keys differ in their blanks).
    Writer& colon(const char* colon);
    QString document() const;

private:
    void key(const QString& key);
    Layout layout_;
    QString body_;
    bool first_ = true;
    bool extra_ = false;
    const char* colon_ = nullptr;
};

// Reads a document kept in a column. A text of five characters or fewer counts as empty (columns
// hold "", "{}", "null" and the like for "no document").
class Reader {
public:
    explicit Reader(const QString& document);
    bool empty() const { return empty_; }
    // Not empty and a JSON object; error() then says what the parser found.
    bool valid() const { return valid_; }
    QString error() const { return error_; }
    bool has(const QString& key) const;
    // The value as text: a string as it is (unescaped), a number in its shortest form, true/false;
    // "" for null, for a missing key and in an empty or invalid document.
    QString text(const QString& key) const;
    // An integer value (a number, or a string holding one); nullopt otherwise.
    std::optional<qint64> integer(const QString& key) const;
    // The strings of an array value, in order (other elements as their text); nullopt when the key
    // is missing or holds no array.
    std::optional<QStringList> texts(const QString& key) const;

private:
    bool empty_ = true;
    bool valid_ = false;
    QString error_;
    std::vector<std::pair<QString, QString>> values_;
    std::vector<QString> present_;
};

// ---- the stored settings (core/base/StoredSettings.h) ------------------------------------------

// A setting's document: every declared key in its declared order, each written as its kind says (a
// Texts key from a QStringList, a Number from an integer, a Text from a string) with `value(name)`.
// `before(writer, name)` runs before each key (a family's extra blank).
QString writeSetting(const Layout& layout, const settings::Setting& setting,
                     const std::function<QVariant(std::string_view name)>& value,
                     const std::function<void(Writer&, std::string_view name)>& before = {});
// A key's text in a read document, or its declared default when the document lacks the key.
QString settingText(const Reader& r, const settings::Key& key);
// The SQL that reads a key of a setting's column, its declared default when a row lacks it:
// IFNULL(exjs(<column>,'<key>'),'<default>'); `column` names the column (with its table's alias) when
// it is not the bare column's name, `quote` is the data module's quoting (TfrmData::Q).
QString settingSql(const settings::Setting& setting, const settings::Key& key,
                   const std::function<QString(const QString&)>& quote, const QString& column = {});

// ---- the families -----------------------------------------------------------------------------

// agencias_banca.age_data, written by the agency editor.
struct AgencyData {
    QString estado;         // state id
    qint64 municipio = -1;  // municipality id (a bare number)
    qint64 parroquia = -1;  // parish id (a bare number)
    QString ciudad;         // city id
    QString cedula;         // identity number of the agency's holder
    QDate fecha_entrada;    // creation date
    QDate fecha_salida;     // retirement date; invalid (null) when none: written as ""
    QString anulados;       // maximum number of annulled tickets
    bool otros = false;     // the Polla game is active: "1", else "0"
    QString por_polla;      // Polla percentage
    bool pidecliente = false;   // the terminal asks for the customer: "1", else "0"
};
QString agencyData(const AgencyData& a);
// The fields back from a stored document (missing keys keep the defaults above; dates that do not
// read as dd/mm/yyyy stay null). nullopt when the document is empty or not an object.
std::optional<AgencyData> readAgencyData(const QString& document);

// grupos_agencias: the document AddGrp and EditGrp take.
struct GroupDocument {
    QString grupo;
    QString descripcion;
    bool cobranza = false;   // "1" when the group is collected, else "0"
    QString ban;             // the console's bank
    QString usu;             // the signed-in user
    QString tok;             // the installation token
};
QString groupDocument(const GroupDocument& g);

// bl_cobradores: one order with its keys. Which keys an order carries is fixed by the order's name:
// "agregar", "modificar" and "eliminar" the twelve of a collector, "desbloquear" and "eliminattdisp"
// usu, ban, tok, orden, cobradorusu, "agregadisp" and "eliminadisp" also dispoid.
struct CollectorRequest {
    QString usu{}, ban{}, tok{}, orden{};
    QString dispoid{};
    QString cobradorusu{}, clave{}, nombre{}, apellido{}, direccion{}, telefono{}, estado{}, moneda{};
};
QString collectorRequest(const CollectorRequest& c);

// cargos_concepto.cargo_data: an other system's import options, on one line with no blank:
// {"filtros":["Total","Fecha"],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"}
struct ConceptOptions {
    QStringList filtros;     // words that leave a data line out
    QString xcol;            // key column
    QString NrocolBrutas;    // column of gross sales
    bool MontosCero = false; // lines with gross sales "0" are taken: "true", else "false"
    QString Pos_cod_2;       // position of the alternate code among a line's fields
};
QString conceptOptions(const ConceptOptions& o);

// bl_venta_global_consolidada: one request of the consolidated sales. Its blanks are fixed: " : "
// after rec, f1, f2 and nivrep, " :" after tiprep, ban, usu and tok, none after cual, ano and mes,
// two blanks before f2 and cual, one before the closing brace:
//   {"rec" : "R1", "f1" : 20261201,  "f2" : 20261231, "nivrep" : 1, "tiprep" :"codigo", "ban" :"0001", "usu" :"ana", "tok" :"T" }
//   {"rec" : "A1", "f1" : 20260101,  "f2" : 20260101, "nivrep" : 1, "tiprep" :"mes",  "cual":1, "ano":2026, "mes":3, "ban" :...
// cual, ano and mes are written for every kind but "codigo".
struct ConsolidatedRequest {
    QString rec;            // a sub-bank or agency code, or "Todos"
    QDate f1, f2;           // written yyyymmdd, as bare numbers
    int nivrep = 1;         // 2 on the level below a sub-bank
    QString tiprep;         // "codigo", "sistema", "ano" or "mes"
    int cual = 0;           // 0 a sub-bank, 1 an agency
    int ano = 0;
    int mes = 0;
    QString ban, usu, tok;  // the console's bank, user and token
};
inline const QString kPorCodigo = QStringLiteral("codigo");
inline const QString kPorSistema = QStringLiteral("sistema");
inline const QString kPorAno = QStringLiteral("ano");
inline const QString kPorMes = QStringLiteral("mes");
QString consolidatedRequest(const ConsolidatedRequest& r);

}  // namespace gvb::json
