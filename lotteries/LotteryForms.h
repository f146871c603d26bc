#pragma once
// Registers every form of the lotteries and limits with the form registry (app/Forms.cpp calls it
// after the core's). A lottery form reaches a network form only through the registry and the
// interfaces of core/FormFields.h.
void registerLotteryForms();
