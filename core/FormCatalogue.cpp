/*
 * Keeps the three name lists as statics built on first call and runs them through the form
 * registry. createAtStart and createByFactory pass a list to createEach and show what failed in
 * one error box through report. Only the start list also reports names that are unregistered and
 * not on toBeBuilt. check walks the start list, the factory list and the menu table, collecting
 * every name it meets. It then tests toBeBuilt against the registry and those names, so the lists
 * stay consistent in both directions.
 */
#include "core/FormCatalogue.h"

#include "core/Menu.h"
#include "platform/Dialogs.h"

#include <QSet>

namespace gvb::forms {

namespace {

// Shows nothing when there is nothing to report, and returns the same list so the caller or a test
// can inspect it.
QStringList report(const QStringList& problems) {
    if (!problems.isEmpty())
        ShowError(QStringLiteral("No se pudieron crear estos formularios:\n") + problems.join(QLatin1Char('\n')));
    return problems;
}

}  // namespace

QStringList createAtStart() {
    const auto made = ui::FormRegistry::instance().createEach(startForms());
    QStringList problems = made.failures;
    // Names createEach could not find are accepted while they are still to be built: TfrmProgress,
    // which is on the start list and on toBeBuilt, passes silently while unregistered.
    for (const QString& n : made.missing)
        if (!toBeBuilt().contains(n)) problems << n + QStringLiteral(": no es un formulario registrado");
    return report(problems);
}

// Unregistered factory names are not reported here; check covers them.
QStringList createByFactory() { return report(ui::FormRegistry::instance().createEach(factoryForms()).failures); }

QStringList check(const std::vector<menu::Item>& items) {
    auto& registry = ui::FormRegistry::instance();
    QStringList problems;
    QSet<QString> named;
    // Records each name for the last loop, and requires it to be openable rather than merely
    // registered unless it is still to be built.
    auto known = [&](const QString& name, const QString& where) {
        named.insert(name);
        if (!registry.openable(name) && !toBeBuilt().contains(name))
            problems << QStringLiteral("%1 (%2): ni registrado ni por construir").arg(name, where);
    };
    for (const QString& n : startForms()) known(n, QStringLiteral("inicio"));
    for (const QString& n : factoryForms()) {
        named.insert(n);
        // The factory creates what other forms use: a registered form need not be openable.
        if (!registry.has(n) && !toBeBuilt().contains(n))
            problems << QStringLiteral("%1 (fabrica): ni registrado ni por construir").arg(n);
    }
    for (const auto& item : items) {
        if (item.kind != menu::Kind::Form) {
            // Only form entries may carry fields; any other kind of entry with fields is a
            // problem.
            if (!item.fields.empty()) problems << item.path() + QStringLiteral(": campos sin formulario");
            continue;
        }
        known(item.target, item.path());
        // An unregistered target cannot be created to inspect its fields; it was reported just
        // above unless it is still to be built.
        if (item.fields.empty() || !registry.has(item.target)) continue;
        // An entry marked newEachTime is inspected on a fresh instance from create, and any other
        // entry on the registry's shared one from get.
        QObject* made = item.newEachTime ? registry.create(item.target) : registry.get(item.target);
        auto* form = qobject_cast<QWidget*>(made);
        // made may be null or an object that is not a widget; both cases are reported and the
        // fields are skipped.
        if (!form) {
            problems << QStringLiteral("%1 (%2): no es un formulario").arg(item.target, item.path());
            continue;
        }
        for (const auto& field : item.fields) {
            // An empty answer means the field is fine.
            const QString p = menu::fieldProblem(*form, field.control, field.kind);
            if (!p.isEmpty()) problems << item.path() + QStringLiteral(": ") + p;
        }
    }
    for (const QString& n : toBeBuilt()) {
        // A name still listed as to be built but now openable must leave the list; a name that no
        // list or menu entry names is stale.
        if (registry.openable(n)) problems << n + QStringLiteral(": ya existe, sale de la lista por construir");
        else if (!named.contains(n)) problems << n + QStringLiteral(": por construir, pero nada lo nombra");
    }
    return problems;
}

const QStringList& startForms() {
    // These are created in this order at start. TfrmProgress is also on toBeBuilt, so
    // createAtStart tolerates its absence.
    static const QStringList l{
        "TfrmIniciar", "TfrmAgelin2", "TfrmPrestamos_rece", "TfrmConcilia", "TfrmReporteGas", "TfrmReporteGas2",
        "TfrmGrafico1", "TfrmGraficoRenta", "TfrmClasiAge", "TfrmcuaMaqui2", "TfrmCuaMaqui21", "TfrmCambiaEstado",
        "TfrmGastocon", "TfrmAnaRecNewO", "TfrmAnaRecNewV", "TfrmModifigas", "TfrmListadoGas", "TfrmReciboGas",
        "TfrmApordiasG", "TfrmAnaAgeNew", "TfrmAnaAgeNew2", "TfrmAnaAgeNew3", "TfrmMoroso", "TfrmAnaRec",
        "TfrmRes_Ger12New", "TfrmCargopago3", "TfrmConci_rece3", "TfrmConci_rece4", "TfrmPorcentajes2",
        "TfrmDesauto_phone", "TfrmProgress", "TfrmRPRecG2", "TfrmAgencia", "TfrmAnaRecNew2", "TfrmRutas",
        "TfrmRutasMod", "TfrmRutaCopia", "TfrmGraficoGasto", "TfrmData", "TfrmNo_conexion", "TfrmRPRece2",
        "TfrmRPRece211", "TfrmRPRece2111", "TfrmRPRece211T", "TfrmVPremios"};
    return l;
}

const QStringList& factoryForms() {
    // Some of these, such as TfrmBuscoMaqui and TfrmDm_usua1, are still on toBeBuilt; check
    // accepts that they are unregistered, and createByFactory does not report it.
    static const QStringList l{
        // Console core
        "TfrmAbarra", "TfrmAStyle", "TfrmBuscoAge", "TfrmBuscoRece", "TfrmClave_mod", "TfrmDiro", "TfrmInfo_time",
        "TfrmMensa2", "TfrmMensaje2", "TfrmMenuvalida", "TfrmNiveles", "TfrmPediClave", "Tfrmpruebas", "TfrmUsuba",
        "Tfrmusura", "TfrmUsurec", "TfrmUsuredit",
        // Sales network
        "TfrmActiAge", "TfrmActiRec", "TfrmActiva_desrece", "Tfrmautorece", "TfrmAutorizar", "TfrmBanco_agre",
        "TfrmBancos", "TfrmBuscoMaqui", "TfrmCambiopa", "TfrmCargamensa", "TfrmCargamensa_re", "TfrmCobrador",
        "TfrmCobrador2", "TfrmCombiAge", "TfrmCorreos", "TfrmCreaCorreo", "TfrmDatosVende", "TfrmDatosVende1",
        "Tfrmdesautorece", "TfrmDesautorizar", "TfrmDm_usua1", "TfrmDM_usua2", "TfrmDm_Usua3", "TfrmDM_usua4",
        "TfrmDm_usua5", "TfrmDm_usua51", "TfrmGrupos", "TfrmGruposE", "TfrmHorario", "TfrmHorarios1",
        "TfrmHorarios2", "TfrmLisAge", "TfrmLisGrp", "TfrmListadorece", "TfrmMensa", "TfrmMensajes_re",
        "TfrmModifiRece", "TfrmReceptor", "TfrmRPTTAgencias", "TfrmRPTTUsuarios", "TfrmSeleCobra", "TfrmSeleGrupo",
        "TfrmSelePremia", "TfrmSeleRece2", "TfrmSeria_maq", "TfrmSeria_maqman", "TfrmUserAge", "Tfrmuseragex",
        "Tfrmzonas", "TfrmZonasCrea",
        // Lotteries and limits
        "TfrmActivar", "TfrmAgetopegru", "TfrmAgetopegru1", "TfrmAtapado", "TfrmAtopeDina", "TfrmAtopeGrupo",
        "TfrmControlTopes", "TfrmControlTopes1", "Tfrmct0", "TfrmDestapamar", "TfrmDispoNro", "TfrmLisLot",
        "TfrmLoterxx", "TfrmMaximos", "TfrmMmodificar", "TfrmOrdenar", "TfrmPmodificar", "TfrmPmodificar2",
        "Tfrmpmodificar3", "TfrmPorce_new2", "TfrmPorce_new3", "TfrmPorcen_new", "TfrmPorcentajes",
        "TfrmPorcentajes3", "TfrmPTmodificar", "TfrmPTmodificar2", "TfrmRifaCarga", "TfrmRifaGene", "TfrmTopeDina2",
        "TfrmTopeGrupo",
        // Prizes and tickets
        "TfrmAnular", "TfrmConfProc", "TfrmControPre", "TfrmMensa4", "Tfrmmensaje", "TfrmMTicket", "TfrmPremios",
        "TfrmPremios_new", "TfrmRepremiar2", "TfrmRPA", "TfrmRPTPremios", "TfrmSeleccion2", "TfrmSorteador",
        "TfrmSorteador2", "TfrmTKGanador", "TfrmTKGanador1",
        // Sales monitoring and analysis
        "TfrmAgelin", "TfrmAmonitor", "TfrmAnaAge", "TfrmAnaAge2", "TfrmAnaJuga", "TfrmAnaRecNew", "TfrmAnaRec2",
        "TfrmApordias", "TfrmApordias2", "TfrmApormeses", "TfrmApormeses2", "TfrmArbol", "Tfrmauditor",
        "Tfrmcuamaqui", "TfrmCuapc", "Tfrmmegalistas", "TfrmMVentas", "TfrmRPTAgencias", "TfrmRPTListas",
        "TfrmRPTNumeros2", "Tfrmrptnumeros21", "TfrmRPTVentas2", "TfrmVentasGene", "TfrmVentasGene11A",
        "TfrmVentasGene11T", "TfrmVentasGene11U",
        // Accounts of agencies and sub-banks
        "TfrmAgrCargo", "TfrmCajaSele", "Tfrmcargapago2", "Tfrmcargapago2_rece", "Tfrmcargopago3_rece",
        "TfrmCargosvar", "TfrmCargosvar_rece", "TfrmCargosvar0", "TfrmCargosvar0_rece", "TfrmConci_age",
        "TfrmConci_age2", "TfrmConci_age3", "TfrmConci_age4", "TfrmConci_ageXXI", "TfrmConci_ageXXII",
        "TfrmConci_rece", "TfrmConci_rece2", "TfrmConci_receXXI", "TfrmCreaPresta", "Tfrmcreapresta_re",
        "TfrmEliCargo", "TfrmMensa3", "TfrmPrestamos",
        "TfrmRes_Fin", "TfrmRes_Fin_Cv", "TfrmRes_Fin_Pe", "TfrmResumenfinal", "TfrmResumenfinal_rece",
        "TfrmRGCVPE_A", "TfrmRGCVPE_R", "TfrmRPTCargos", "TfrmRPTPendientes", "TfrmRPTVencidos",
        "TfrmRPTVencidos_rece",
        // Expenses and management
        "TFrmGastosvar", "Tfrmmetagasto", "TfrmRes_Ger", "TfrmRES_GER11",
        // Other systems
        "TfrmApormesesG", "TfrmCargos_Ad", "TfrmCargos_ad_crea", "TfrmPorsisage", "TfrmPorsisage1",
        "TfrmPorsisage11", "TfrmPorsisage2", "TfrmPorsisage3", "TfrmPorsisrece", "TfrmPorsisrece1",
        "TfrmPorsisrece11", "TfrmPorsisrece2", "TfrmPorsisrece3", "TfrmPreve", "TfrmPreve1", "TfrmRcierres",
        "TfrmRcierres1", "TfrmRotroSis", "TfrmRotroSis2", "TfrmRotrosis21", "TfrmRotrosis3",
        "TfrmRPRecG21", "TfrmRPRecG22",
        // Forms without behaviour of their own
        "TfrmAbrRep", "TfrmEjePre"};
    return l;
}

// Alphabetical. The change that builds a form's screen takes its name off.
const QStringList& toBeBuilt() {
    // Every name here appears on one of the two lists above, TfrmProgress on the start list and
    // the rest on the factory list, which keeps check from calling them unnamed.
    static const QStringList l{
        "TfrmAbrRep", "TfrmBuscoMaqui", "TfrmDm_usua1", "TfrmProgress", "TfrmPTmodificar", "TfrmPTmodificar2"};
    return l;
}

}  // namespace gvb::forms
