#include "sales/SalesForms.h"

#include "platform/FormRegistry.h"
#include "sales/Entrada.h"
#include "sales/RPTAgencias.h"
#include "sales/RPTListas.h"
#include "sales/megalistas.h"
#include "sales/AnaRecNew.h"
#include "sales/AnaRecNew2.h"
#include "sales/AnaRecNewO.h"
#include "sales/AnaRecNewV.h"
#include "sales/GraficoRenta.h"
#include "sales/RPRece211T.h"
#include "sales/VentasGene11A.h"
#include "sales/VentasGene11T.h"
#include "sales/VentasGene11U.h"
#include "sales/AnaAgeNew.h"
#include "sales/AnaAgeNew2.h"
#include "sales/AnaJuga.h"
#include "sales/RPTNumeros2.h"
#include "sales/rptnumeros21.h"
#include "sales/ClasiAge.h"
#include "sales/CuaMaqui2.h"
#include "sales/CuaMaqui21.h"
#include "sales/CuaPc.h"
#include "sales/Cuamaqui.h"
#include "sales/Apordias2.h"
#include "sales/Apormeses2.h"
#include "sales/Arbol.h"
#include "sales/RPRece2.h"
#include "sales/RPRece21.h"
#include "sales/MVentas.h"
#include "sales/RPTVentas2.h"
#include "sales/VentasGene.h"
#include "sales/Agelin.h"
#include "sales/Auditor.h"
#include "sales/Grafico1.h"
#include "sales/AnaAge.h"
#include "sales/AnaRec.h"
#include "sales/Apormeses.h"
#include "sales/Amonitor.h"

// Each form of the sales monitoring and analysis registers here as it is written:
//   gvb::ui::registerForm(frmRPRece2);
// The sales drill-down's levels, the play-type level of the profitability and the sub-level play
// analysis are made anew at every drill: registerForm(frmRPRece21, true).
void registerSalesForms() {
    gvb::ui::registerForm(frmRPTListas);
    gvb::ui::registerForm(frmRPTAgencias);
    gvb::ui::registerForm(frmmegalistas);
    // Sub-bank profitability. The play-type analysis's first level is the single instance; its second
    // levels are windows of their own (TfrmAnaRecNew2::TablaCellDblClick).
    gvb::ui::registerForm(frmAnaRecNew);
    gvb::ui::registerForm(frmAnaRecNew2);
    gvb::ui::registerForm(frmAnaRecNewO);
    gvb::ui::registerForm(frmAnaRecNewV);
    gvb::ui::registerForm(frmGraficoRenta);
    gvb::ui::registerForm(frmVentasGene11T);
    gvb::ui::registerForm(frmVentasGene11A);
    gvb::ui::registerForm(frmVentasGene11U);
    gvb::ui::registerForm(frmRPRece211T);
    // Agency profitability: three single instances, each level opened by the one above.
    gvb::ui::registerForm(frmAnaAgeNew);
    gvb::ui::registerForm(frmAnaAgeNew2);
    gvb::ui::registerForm(frmAnaAgeNew3);
    // The number search (menu and blocked numbers), the tickets holding a number, and the percentage
    // analysis of plays.
    gvb::ui::registerForm(frmRPTNumeros2);
    gvb::ui::registerForm(frmrptnumeros21);
    gvb::ui::registerForm(frmAnaJuga);
    // Sales by device type with its detail per device, by computer, and by sales device (which no menu
    // entry opens).
    gvb::ui::registerForm(frmcuaMaqui2);
    gvb::ui::registerForm(frmCuaMaqui21);
    gvb::ui::registerForm(frmCuapc);
    gvb::ui::registerForm(frmcuamaqui);
    // The sales drill-down: a new window per level; the tree and the balance by months and days.
    gvb::ui::registerForm(frmRPRece2);
    gvb::ui::registerForm(frmRPRece21, true);
    // The dashboard after sign-in: a new window at every sign-in, deleted once it closes.
    gvb::ui::registerForm(frmEntrada, true);
    gvb::ui::registerForm(frmArbol);
    gvb::ui::registerForm(frmApormeses2);
    gvb::ui::registerForm(frmApordias2);
    gvb::ui::registerForm(frmClasiAge);
    // The agencies' sales report, the ticket sales summary and the factory's empty sales summary.
    gvb::ui::registerForm(frmRPTVentas2);
    gvb::ui::registerForm(frmVentasGene);
    gvb::ui::registerForm(frmMVentas);
    gvb::ui::registerForm(frmAgelin);
    gvb::ui::registerForm(frmAgelin2);
    gvb::ui::registerForm(frmauditor);
    gvb::ui::registerForm(frmGrafico1);
    // The play analyses of sub-banks (a new window per lower level) and of agencies, and their months
    // and days.
    gvb::ui::registerForm(frmAnaRec);
    gvb::ui::registerForm(frmAnaRec2, true);
    gvb::ui::registerForm(frmAnaAge);
    gvb::ui::registerForm(frmAnaAge2);
    gvb::ui::registerForm(frmApormeses);
    gvb::ui::registerForm(frmApordias);
    // The live sales monitor.
    gvb::ui::registerForm(frmAmonitor);
    registerSalesPrints();
}
