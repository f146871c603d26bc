#include "app/Forms.h"

#include "accounts/AccountsForms.h"
#include "core/CoreForms.h"
#include "expenses/ExpenseForms.h"
#include "lotteries/LotteryForms.h"
#include "network/NetworkForms.h"
#include "othersys/OtherSystemsForms.h"
#include "prizes/PrizeForms.h"
#include "sales/SalesForms.h"

void registerAllForms() {
    registerCoreForms();
    registerNetworkForms();
    registerLotteryForms();
    registerPrizeForms();
    registerSalesForms();
    registerAccountsForms();
    registerExpenseForms();
    registerOtherSystemsForms();
}
