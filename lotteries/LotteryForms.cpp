#include "lotteries/LotteryForms.h"

#include "platform/FormRegistry.h"

void registerLotteryForms() {}
