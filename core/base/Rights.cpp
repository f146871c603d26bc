/*
 * Builds the console's list of rights once and answers questions about a rights string. The table
 * is made on the first call to table() and kept for the whole run; find searches it by position,
 * and its pointers stay valid because the table is never changed afterwards. Fixed positions are
 * kept apart in fixedValue, so neither the table nor find knows them. granted and superUserFlag
 * only read the string passed in and never consult the table.
 */
#include "core/base/Rights.h"

#include <algorithm>

namespace gvb::rights {

namespace {

// Entries come out in call order, which is the editor's column order, not position order (55
// follows 13, for example).
std::vector<Right> build() {
    std::vector<Right> t;
    QString heading, group, subgroup;
    // under replaces all three headings at once, so the defaults clear a group or subgroup left
    // over from an earlier call.
    auto under = [&](const char* h, const char* g = "", const char* s = "") {
        heading = QString::fromUtf8(h);
        group = QString::fromUtf8(g);
        subgroup = QString::fromUtf8(s);
    };
    // add copies whatever heading, group and subgroup the last under call set, so each under must
    // come before the entries it heads.
    auto add = [&](int position, const char* caption, bool hidden = false) {
        t.push_back(Right{position, QString::fromUtf8(caption), heading, group, subgroup, hidden});
    };

    under("PROCESOS");
    add(1, "Monitoreo");
    add(2, "Listas Generales");
    add(3, "Megalistas");
    under("PROCESOS", "Premiacion:");
    add(4, "Cargar Numeros");
    add(5, "Repremiar Age/Recep");
    add(8, "Reporte x Fecha");
    add(9, "Nros Premiados");
    add(10, "Status Ticke Gan.");
    under("PROCESOS");
    add(11, "Buscar Nro");
    add(12, "Anular Ticket");
    under("PROCESOS", "Mensajeria:");
    add(13, "Taquillas");
    add(55, "Receptores");
    under("PROCESOS");
    add(14, "Agencias en Linea");
    // Positions 69 and 86 are marked hidden, so they get a box that is not shown.
    add(69, "Agencias", true);
    add(86, "Receptores", true);

    under("CONSULTAS");
    add(15, "Usuarios");
    add(16, "Agencias");
    add(17, "Listas Por Agecias");
    add(18, "Reporte de Vtas (Solo Agencias)");
    add(19, "Reporte de Vtas Global");
    add(21, "Resumen Ventas x Ticket");
    add(22, "Auditoria");
    add(57, "Reporte de Vtas x Maquinitas");
    add(59, "Reporte de Vtas x PC");
    under("CONSULTAS", "Analisis de Rentabilidad :");
    add(62, "Receptores");
    add(97, "D'Agencias");
    add(91, "Analisis x Tickets y Jugadas");
    add(96, "Clasificacion de Agencias");
    under("CONSULTAS");
    add(70, "Graficos Premia. x Loteria");
    add(71, "Disponibilidad x Nro.");
    add(75, "CONTROL TOPES DE PREMIA");
    add(76, "CONTROL HORARIOS");
    add(92, "VTAS.GLOBAL SIS. CONSOLI ");

    under("CONFIGURACION");
    add(24, "Loterias");
    add(25, "Organizar Loterias");
    under("CONFIGURACION", "Agencias:");
    add(26, "Agencias");
    add(27, "Autorizar Agen.");
    add(28, "Desautorizar Age.");
    add(77, "Desautorizar Movil");
    add(29, "Usuarios Agencias");
    add(63, "Activar/Desactivar Multiple");
    add(78, "Datos Person. Vendeddedores");
    under("CONFIGURACION", "Receptores:");
    add(30, "Receptores");
    add(31, "Autorizar Receptor:");
    add(32, "Desautorizar Receptor:");
    add(33, "Usuarios Recepto.");
    add(64, "Activar/Desactivar Recepto.");
    under("CONFIGURACION", "Grupos :");
    add(34, "Grupos");
    add(89, "Topes Grupos");
    add(90, "Agencias Grupos");
    under("CONFIGURACION");
    add(35, "Cobradores");
    add(36, "Tapados y Topes");
    add(37, "Usuarios Banca");
    add(38, "Maquinitas");
    add(58, "Zonas");
    add(60, "Activar/Desactvar Loterias");
    add(61, "Correos @ Telefonos Destino");
    add(68, "Topes Dinamicos");
    add(72, "Dispositivos Moviles");
    add(79, "CONCEPTOS ADMINISTRATIVOS");
    add(80, "Cuentas Bancarias");
    add(93, "Gastos Concepto");

    under("ADMINISTRACION", "Agencias :");
    add(39, "Prestamos");
    under("ADMINISTRACION", "Agencias :", "Cargos Fijos:");
    add(40, "Agregar Cargo");
    add(41, "Eliminar Cargo");
    add(42, "Cargos Fijos");
    under("ADMINISTRACION", "Agencias :");
    add(43, "Cargos Varios");
    add(44, "Pagos /Envios");
    add(45, "Tickes Finales");
    add(46, "Cuadre x Motorizado");
    add(47, "Resumen Final");
    add(65, "Rte Gral.Cargo Var/Pagos Env.");
    under("ADMINISTRACION", "Agencias :", "Conciliaciones x Tipo de Movimiento :");
    add(73, "Concilia. Cargos Varios AGE");
    add(74, "Concilia. Pagos Envios AGE");
    under("ADMINISTRACION", "Receptores :");
    add(48, "Prestamos");
    add(49, "Cargos Varios");
    add(50, "Pagos /Envios");
    add(51, "Tickes Finales");
    add(52, "Resumen Final");
    add(66, "Rte Gral.Cargo Var/Pagos Env.");
    under("ADMINISTRACION", "Receptores :", "Conciliaciones x Tipo de Movimiento :");
    add(81, "Concilia. Cargos Varios RECE");
    add(82, "Concilia. Pagos Envios RECE");
    under("ADMINISTRACION", "Gastos Generales:");
    add(53, "Registrar Gastos");
    add(94, "Conciliar Gastos");
    add(95, "Resumen Gastos");
    under("ADMINISTRACION");
    add(67, "Resumen Gerencial");

    under("OTROS SISTEMAS", "PARAMETROS ");
    add(83, "Agencias");
    add(84, "Receptores");
    under("OTROS SISTEMAS");
    add(85, "IMPORTAR JUGADA");
    add(87, "RESUMEN DE VENTAS");
    add(88, "REPORTE DE CIERRES");
    return t;
}

}  // namespace

// A function-local static, so build runs only on the first call and later callers get the same
// vector.
const std::vector<Right>& table() {
    static const std::vector<Right> t = build();
    return t;
}

// A linear scan that returns the first entry with that position; positions not in the table, such
// as 6, 99 or 0, give nullptr.
const Right* find(int position) {
    const auto& t = table();
    auto it = std::find_if(t.begin(), t.end(), [position](const Right& r) { return r.position == position; });
    return it == t.end() ? nullptr : &*it;
}

// Position 99, the super-user flag, is not listed here, so it is not fixed and reads as a null
// QChar.
QChar fixedValue(int position) {
    switch (position) {
    case 6: case 7: case 20: case 23: case 54: case 56: return QLatin1Char('1');
    case 98: case 100: return QLatin1Char('0');
    default: return {};
    }
}

// Relies on the default case returning a null QChar, while the fixed cases return '1' or '0'.
bool isFixed(int position) { return !fixedValue(position).isNull(); }

// Out-of-range positions are refused before at() is called. With nivel "10", position 1 is
// granted; position 2 holds '0'; position 3 lies beyond the string; position 0 is below 1.
bool granted(const QString& nivel, int position) {
    return position >= 1 && position <= nivel.size() && nivel.at(position - 1) == QLatin1Char('1');
}

// A string shorter than 99 characters reads as "0".
QString superUserFlag(const QString& nivel) {
    return granted(nivel, kSuperUser) ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace gvb::rights
