#pragma once

// A race without groups.
#include <QObject>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

class GroupsListModelEx : public QObject
{
public:
    bool exist(uint) { return false; }
    boost::optional<int> getGroup(uint, uint) { return boost::none; }
};

} // namespace Vq::Kov3::UI
