#pragma once
// A synthetic bank on an empty database: sub-banks in a tree of the chosen depth (premia modes '0'
// to '3'), agencies with their users, registered computers and devices of every kind, groups and
// zones; a lottery catalogue holding every kind the server classifies (a "DA" with the zero-slot
// flag, "EA", "FA", a Mega lottery, two draws of one product) with closing hours spread over the
// day; the animal tables of its animal kinds and every agency's value rows.
//
// It runs as the server's administrator and writes the rows itself, in one transaction: the
// network's and the lotteries' writing routines each demand a console session of a signed-in user
// at an authorised installation, which an empty database does not have. The derived tables those
// routines would keep (arbol_rec, agencias_pad_fis) are kept by the triggers of datos_banca and
// agencias_banca, which fire on these rows as on theirs.
#include "bench/sim/Config.h"
#include "bench/sim/Link.h"

#include <string>

namespace gvb::sim {

struct NetworkSize {
    int subBanks = 0, agencies = 0, lotteries = 0, users = 0, devices = 0;
    std::string json() const;
};

std::string generateNetwork(Link& admin, const Options& options, NetworkSize& made);

}  // namespace gvb::sim
