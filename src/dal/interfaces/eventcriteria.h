#pragma once

#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::Dal {

// What findEvents and findFirstEvent look for. Every present member is one
// condition, 0 included; absent members add none, except that an absent bib
// leaves out the events without a bib (bib 0). The masks test all 64 bits of
// Events.Flag.
struct EventCriteria
{
    QVariant idRace;
    boost::optional<int> BibNumber;
    boost::optional<int> LogicalChannel;
    boost::optional<int> PhysicalChannel;
    boost::optional<int> Run;
    boost::optional<qint64> Aux;        // findFirstEvent only
    boost::optional<qint64> Aux2;       // findFirstEvent only
    boost::optional<qint64> andBits;    // every bit set
    boost::optional<qint64> nandBits;   // no bit set
    boost::optional<qint64> orBits;     // at least one bit set
    boost::optional<qint64> notAllBits; // not every bit set
};

} // namespace Vq::Kov3::Dal
