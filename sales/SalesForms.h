#pragma once
// Registers the forms of the sales monitoring and analysis (live monitor, lists of plays, sales
// reports, profitability analyses, dashboard) with the form registry.
void registerSalesForms();
// The sales' print layouts (reports/PrintCatalogue.h); registerSalesForms() calls it.
void registerSalesPrints();
