#include "app/Forms.h"

#include "core/CoreForms.h"
#include "lotteries/LotteryForms.h"
#include "network/NetworkForms.h"

void registerAllForms() {
    registerCoreForms();
    registerNetworkForms();
    registerLotteryForms();
}
