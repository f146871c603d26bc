#include "platform/FormRegistry.h"

#include "platform/Form.h"

#include <QCoreApplication>

#include <algorithm>

namespace gvb::ui {

FormRegistry& FormRegistry::instance() {
    static FormRegistry r;
    return r;
}

FormRegistry::~FormRegistry() {
    // Widgets can only go while the application object exists; after it, the process is ending.
    if (QCoreApplication::instance()) destroyAll();
}

FormRegistry::Entry* FormRegistry::find(const QString& className) {
    for (auto& e : entries_)
        if (e.name == className) return &e;
    return nullptr;
}

const FormRegistry::Entry* FormRegistry::find(const QString& className) const {
    for (const auto& e : entries_)
        if (e.name == className) return &e;
    return nullptr;
}

void FormRegistry::add(const QString& className, Creator creator, bool perOpening) {
    if (className.isEmpty() || !creator) return;
    if (Entry* e = find(className)) {
        e->creator = std::move(creator);
        e->perOpening = perOpening;
        return;
    }
    entries_.push_back(Entry{className, std::move(creator), perOpening, true, {}, {}, 0});
}

bool FormRegistry::has(const QString& className) const { return find(className) != nullptr; }

void FormRegistry::setOpenable(const QString& className, bool openable) {
    if (Entry* e = find(className)) e->openable = openable;
}

bool FormRegistry::openable(const QString& className) const {
    const Entry* e = find(className);
    return e && e->openable;
}

bool FormRegistry::perOpening(const QString& className) const {
    const Entry* e = find(className);
    return e && e->perOpening;
}

QStringList FormRegistry::registered() const {
    QStringList l;
    for (const auto& e : entries_) l << e.name;
    return l;
}

QObject* FormRegistry::existing(const QString& className) const {
    const Entry* e = find(className);
    return e ? e->current.data() : nullptr;
}

QObject* FormRegistry::create(const QString& className) {
    Entry* e = find(className);
    if (!e) return nullptr;
    QObject* o = e->creator();
    if (!o) return nullptr;
    if (o->objectName().isEmpty()) {
        // The global's name: the class name without its leading T ("frmAgencia").
        o->setObjectName(className.startsWith(u'T') ? className.mid(1) : className);
    }
    if (!e->perOpening && e->current) delete e->current.data();
    e->current = o;
    e->all.erase(std::remove_if(e->all.begin(), e->all.end(), [](const QPointer<QObject>& p) { return p.isNull(); }),
                 e->all.end());
    e->all.emplace_back(o);
    e->createdAt = ++sequence_;
    return o;
}

QObject* FormRegistry::get(const QString& className) {
    Entry* e = find(className);
    if (!e) return nullptr;
    if (e->current) return e->current.data();
    return create(className);
}

int FormRegistry::open(const QString& className) {
    Entry* e = find(className);
    if (!e) return -1;
    QObject* o = e->perOpening ? create(className) : get(className);
    auto* f = qobject_cast<TForm*>(o);
    if (!f) return -1;
    return f->ShowModal();
}

QStringList FormRegistry::created() const {
    std::vector<const Entry*> live;
    for (const auto& e : entries_)
        if (e.current) live.push_back(&e);
    std::sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) { return a->createdAt < b->createdAt; });
    QStringList l;
    for (const Entry* e : live) l << e->name;
    return l;
}

QStringList FormRegistry::createList(const QStringList& names) {
    QStringList missing;
    for (const QString& n : names) {
        if (!has(n)) {
            missing << n;
            continue;
        }
        get(n);
    }
    return missing;
}

QStringList FormRegistry::createAtStart() { return createList(startForms()); }
QStringList FormRegistry::createByFactory() { return createList(factoryForms()); }

void FormRegistry::destroyAll() {
    for (auto& e : entries_) {
        for (auto& p : e.all) delete p.data();
        e.all.clear();
        e.current = nullptr;
    }
}

void FormRegistry::clear() {
    destroyAll();
    entries_.clear();
    types_.clear();
}

FormRegistry::Origin FormRegistry::origin(const QString& className) {
    if (startForms().contains(className)) return Origin::AtStart;
    if (factoryForms().contains(className)) return Origin::ByFactory;
    return Origin::Elsewhere;
}

const QStringList& FormRegistry::startForms() {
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

const QStringList& FormRegistry::factoryForms() {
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
        "TfrmEliCargo", "TfrmMensa3", "TfrmMoviPresta", "TfrmPagosEdit", "TfrmPrestamos", "TfrmReciPresta",
        "TfrmRes_Fin", "TfrmRes_Fin_Cv", "TfrmRes_Fin_Pe", "TfrmResumenfinal", "TfrmResumenfinal_rece",
        "TfrmRGCVPE_A", "TfrmRGCVPE_R", "TfrmRGHP_R", "TfrmRPTCargos", "TfrmRPTPendientes", "TfrmRPTVencidos",
        "TfrmRPTVencidos_rece",
        // Expenses and management
        "TFrmGastosvar", "Tfrmmetagasto", "TfrmRes_Ger", "TfrmRES_GER11", "TfrmRES_GER12",
        // Other systems
        "TfrmApormesesG", "TfrmCargos_Ad", "TfrmCargos_ad_crea", "TfrmPorsisage", "TfrmPorsisage1",
        "TfrmPorsisage11", "TfrmPorsisage2", "TfrmPorsisage3", "TfrmPorsisrece", "TfrmPorsisrece1",
        "TfrmPorsisrece11", "TfrmPorsisrece2", "TfrmPorsisrece3", "TfrmPreve", "TfrmPreve1", "TfrmRcierres",
        "TfrmRcierres1", "TfrmResuOtroS", "TfrmRotroSis", "TfrmRotroSis2", "TfrmRotrosis21", "TfrmRotrosis3",
        "TfrmRPRecG21", "TfrmRPRecG22", "TfrmSeleRece3",
        // Forms without behaviour of their own
        "TfrmAbrRep", "TfrmEjePre"};
    return l;
}

}  // namespace gvb::ui
