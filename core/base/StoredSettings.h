#pragma once
// The JSON settings the consoles keep in columns, each declared once: its table and column, and every
// key any build has written, with its JSON type and the value a reader takes when a row lacks the key
// (a row an earlier console wrote or saved again). Consoles of several builds share these rows, so a key
// is never renamed, removed or given another type: a new setting is a new key here, beside the old
// ones. The console's writers write the keys in the declared order and type (gvb::json::writeSetting),
// its readers take the declared defaults (gvb::json::settingText, gvb::json::settingSql, and
// othersys/ImportPreview.cpp for the import layouts), and tests/db/test_stored_settings.cpp checks that
// every key any writer stores (the console's and the routines') is declared with its type.
//
//   for (const gvb::settings::Key& k : gvb::settings::kGrupoData.keys) ...
//   const gvb::settings::Key* k = gvb::settings::find(gvb::settings::kRutaData, "l");   // k->fallback "no"
//
// No Qt here: the import preview, which reads the layouts, is built and fuzzed without it.
#include <span>
#include <stdexcept>
#include <string_view>

namespace gvb::settings {

// How a key's value is written: a JSON string, a JSON number, or an array of strings.
enum class Kind { Text, Number, Texts };

struct Key {
    std::string_view name;
    Kind kind = Kind::Text;
    std::string_view fallback;   // the value read when a row lacks the key ("" for an empty text or list)
};

struct Setting {
    std::string_view table, column;
    std::span<const Key> keys;
};

// cargos_concepto.cargo_data: an other system's import layout. xcol has no default: a layout without
// it is refused by its reader.
inline constexpr Key kCargoDataKeys[] = {
    {"filtros", Kind::Texts, ""},        {"xcol", Kind::Text, ""},       {"NrocolBrutas", Kind::Text, ""},
    {"MontosCero", Kind::Text, "false"}, {"Pos_cod_2", Kind::Text, "1"},
};
inline constexpr Setting kCargoData{"cargos_concepto", "cargo_data", kCargoDataKeys};

// agencias_banca.age_data: the agency editor's details. municipio and parroquia are bare numbers.
inline constexpr Key kAgeDataKeys[] = {
    {"estado", Kind::Text, ""},       {"municipio", Kind::Number, "-1"}, {"parroquia", Kind::Number, "-1"},
    {"ciudad", Kind::Text, ""},       {"cedula", Kind::Text, ""},        {"fecha_entrada", Kind::Text, ""},
    {"fecha_salida", Kind::Text, ""}, {"anulados", Kind::Text, ""},      {"otros", Kind::Text, "0"},
    {"por_polla", Kind::Text, "0"},   {"pidecliente", Kind::Text, "0"},
};
inline constexpr Setting kAgeData{"agencias_banca", "age_data", kAgeDataKeys};

// grupos_agencias.grupo_data (AddGrp, EditGrp): "1" when the group is collected.
inline constexpr Key kGrupoDataKeys[] = {{"cobranza", Kind::Text, "0"}};
inline constexpr Setting kGrupoData{"grupos_agencias", "grupo_data", kGrupoDataKeys};

// cobrador_banca.cobrador_data (bl_cobradores): the collector's state ('A'/'D') and currency.
inline constexpr Key kCobradorDataKeys[] = {{"estado", Kind::Text, ""}, {"moneda", Kind::Text, ""}};
inline constexpr Setting kCobradorData{"cobrador_banca", "cobrador_data", kCobradorDataKeys};

// ruta_cobrador.ruta_data (bl_ruta_cobrador): each weekday's collection groups, or "no".
inline constexpr Key kRutaDataKeys[] = {{"l", Kind::Text, "no"}, {"m", Kind::Text, "no"}, {"x", Kind::Text, "no"},
                                        {"j", Kind::Text, "no"}, {"v", Kind::Text, "no"}, {"s", Kind::Text, "no"},
                                        {"d", Kind::Text, "no"}};
inline constexpr Setting kRutaData{"ruta_cobrador", "ruta_data", kRutaDataKeys};

// gastosgene.gasto_data (the expense entry, through b_gasto_carga): the currency, and on a reversal the
// id of the expense it cancels.
inline constexpr Key kGastoDataKeys[] = {{"moneda", Kind::Text, ""}, {"revierte", Kind::Text, ""}};
inline constexpr Setting kGastoData{"gastosgene", "gasto_data", kGastoDataKeys};

inline constexpr Setting kAll[] = {kCargoData, kAgeData, kGrupoData, kCobradorData, kRutaData, kGastoData};

// The declared key of that name, or nullptr.
constexpr const Key* find(const Setting& s, std::string_view name) {
    for (const Key& k : s.keys)
        if (k.name == name) return &k;
    return nullptr;
}

// The declared key of that name. A name not declared fails the build where the call is a constant
// (constexpr), and throws std::logic_error elsewhere: a reader or writer of an undeclared key is a fault.
constexpr const Key& key(const Setting& s, std::string_view name) {
    const Key* k = find(s, name);
    if (!k) throw std::logic_error("not a declared key of the stored setting");
    return *k;
}

}   // namespace gvb::settings
