// The JSON settings the consoles keep in columns (core/base/StoredSettings.h): every key any writer
// stores, the console's and the routines', is declared for its setting with the type it is written
// in; the readers take the declared defaults for a row that lacks a key. Consoles of several builds
// read these rows, so a key written but not declared, or written in another type, fails here.
#include "core/base/JsonText.h"
#include "core/base/StoredSettings.h"
#include "tests/support/NetworkFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace gvb::test;
namespace st = gvb::settings;

namespace {

// What is wrong with one stored document for its setting: a key not declared, a key of another type
// than declared, or no JSON object at all ("" when nothing).
std::string faults(const st::Setting& s, const std::string& document) {
    const nlohmann::json j = nlohmann::json::parse(document, nullptr, false);
    if (!j.is_object()) return "not a JSON object: " + document;
    std::string out;
    for (const auto& [name, value] : j.items()) {
        const st::Key* k = st::find(s, name);
        const bool typed = !k                          ? false
                           : k->kind == st::Kind::Text ? value.is_string()
                           : k->kind == st::Kind::Number
                               ? value.is_number()
                               : value.is_array() &&
                                     std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); });
        if (!k)
            out += " key \"" + name + "\" is not declared;";
        else if (!typed)
            out += " key \"" + name + "\" is written as " + value.type_name() + ";";
    }
    return out;
}

class StoredSettings : public NetworkDb {
protected:
    // Every stored document of the setting's column, none NULL; the check is blind without one.
    void expectDeclared(const st::Setting& s, const std::string& where = "1") {
        const Rows stored = rows("SELECT " + std::string(s.column) + " FROM " + std::string(s.table) + " WHERE " +
                                 std::string(s.column) + " IS NOT NULL AND " + where);
        ASSERT_FALSE(stored.empty()) << s.column;
        for (const auto& r : stored) EXPECT_EQ(faults(s, r[0]), "") << s.column << ": " << r[0];
    }
};

// Each setting's writers, each run once with every field given; then every stored key is declared.
TEST_F(StoredSettings, EveryKeyAWriterStoresIsDeclaredWithItsType) {
    signInAs("0001", "red");
    // Written by the console and stored as sent: the import layouts and the agencies' details.
    gvb::json::ConceptOptions o;
    o.filtros = QStringList{"Total", "Fecha"};
    o.xcol = "2";
    o.NrocolBrutas = "5";
    o.MontosCero = true;
    o.Pos_cod_2 = "3";
    exec(
        "INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles, cargo_data) VALUES "
        "(40, 'SISTEMA Y', '0001', 1, 0, 0, " +
        q(gvb::json::conceptOptions(o).toStdString()) + ")");
    expectDeclared(st::kCargoData);
    gvb::json::AgencyData a;
    a.estado = "1";
    a.municipio = 2;
    a.parroquia = 3;
    a.ciudad = "4";
    a.cedula = "V-1";
    a.fecha_entrada = QDate(2026, 1, 2);
    a.fecha_salida = QDate(2026, 3, 4);
    a.anulados = "5";
    a.otros = a.pidecliente = true;
    a.por_polla = "10";
    exec("UPDATE agencias_banca SET age_data = " + q(gvb::json::agencyData(a).toStdString()));
    expectDeclared(st::kAgeData);

    // Written by the routines from the console's documents.
    ASSERT_EQ(consoleScalar("SELECT AddGrp(" +
                            q(gvb::json::groupDocument({"31", "COBRO", true, "0001", "red", "TOK-0001"}).toStdString()) +
                            ") AS yeap"),
              "1");
    ASSERT_EQ(consoleCall("CALL EditGrp(" +
                          q(gvb::json::groupDocument({"31", "COBRO DOS", true, "0001", "red", "TOK-0001"}).toStdString()) +
                          ")"),
              "");
    expectDeclared(st::kGrupoData, "grupo = '31'");

    gvb::json::CollectorRequest c;
    c.usu = "red";
    c.ban = "0001";
    c.tok = "TOK-0001";
    c.cobradorusu = "N1";
    c.clave = "clave-1";
    c.nombre = "NUEVO";
    c.estado = "A";
    c.moneda = "Bs";
    for (const char* orden : {"agregar", "modificar"}) {
        c.orden = orden;
        ASSERT_EQ(consoleCall("CALL bl_cobradores(" + q(gvb::json::collectorRequest(c).toStdString()) + ")"), "") << orden;
    }
    expectDeclared(st::kCobradorData, "codigo_cob = 'N1'");

    ASSERT_EQ(consoleCall("CALL bl_ruta_cobrador(JSON_OBJECT('orden','agrega','cobrador','N1','semana','10','l','no',"
                          "'m','no','x','no','j','no','v','no','s','no','d','no','usu','red','ban','0001',"
                          "'tok','TOK-0001'))"),
              "");
    expectDeclared(st::kRutaData, "codigo_cob = 'N1'");
}

// A key written but not declared, or re-typed, is named.
TEST(StoredSettingsCheck, AnUndeclaredOrRetypedKeyIsNamed) {
    EXPECT_EQ(faults(st::kGrupoData, R"({"cobranza":"1"})"), "");
    EXPECT_EQ(faults(st::kGrupoData, R"({"cobranza":1})"), " key \"cobranza\" is written as number;");
    EXPECT_EQ(faults(st::kGrupoData, R"({"cobranza":"1","zona":"x"})"), " key \"zona\" is not declared;");
    EXPECT_EQ(faults(st::kCargoData, R"({"filtros":["a",2]})"), " key \"filtros\" is written as array;");
    EXPECT_EQ(faults(st::kAgeData, R"({"municipio":"2"})"), " key \"municipio\" is written as string;");
    EXPECT_EQ(faults(st::kRutaData, "[]"), "not a JSON object: []");
}

// The readers: a row that lacks a key reads its declared default; one that has every key reads them.
TEST(StoredSettingsCheck, ReadersTakeTheDeclaredDefaults) {
    const auto none = gvb::json::readAgencyData(QStringLiteral("{\"estado\" : \"7\"  }"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->estado, "7");
    EXPECT_EQ(none->municipio, -1);
    EXPECT_EQ(none->por_polla, "0");
    EXPECT_FALSE(none->otros);
    const gvb::json::Reader empty(QStringLiteral("{\"otra\" : \"x\"}"));
    for (const st::Setting& s : st::kAll)
        for (const st::Key& k : s.keys)
            EXPECT_EQ(gvb::json::settingText(empty, k).toStdString(), std::string(k.fallback)) << s.column << "." << k.name;
}

// The SQL readers ask the server for the same default, every value quoted by a connection's own
// quoting, as the data module quotes it: a row that lacks the key reads its declared default.
TEST_F(StoredSettings, SqlReadersTakeTheDeclaredDefaults) {
    const auto quote = [this](const QString& v) { return QString::fromStdString(q(v.toStdString())); };
    EXPECT_EQ(gvb::json::settingSql(st::kRutaData, st::key(st::kRutaData, "l"), quote, "r.ruta_data"),
              "IFNULL(exjs(r.ruta_data,'l'),'no')");
    for (const st::Setting& s : st::kAll)
        for (const st::Key& k : s.keys)
            EXPECT_EQ(scalar("SELECT " + gvb::json::settingSql(s, k, quote, "r.c").toStdString() + " FROM (SELECT " +
                             q(R"({"otra":"x"})") + " AS c) r"),
                      std::string(k.fallback))
                << s.column << "." << k.name;
}

}   // namespace
