#include "lotteries/LotteryForms.h"

#include "lotteries/RifaCarga.h"
#include "lotteries/RifaGene.h"
#include "platform/FormRegistry.h"

void registerLotteryForms() {
    gvb::ui::registerForm(frmRifaGene);
    gvb::ui::registerForm(frmRifaCarga);
}
