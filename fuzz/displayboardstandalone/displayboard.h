#pragma once

// A configured board row: its row and catalogue id.
#include <QtGlobal>

namespace Vq::Kov3::Entities {

class Displayboard
{
public:
    Displayboard(qlonglong row, qlonglong id) : m_row(row), m_id(id) {}
    qlonglong getRowIndex() const { return m_row; }
    qlonglong getDisplayboardIndex() const { return m_id; }

private:
    qlonglong m_row;
    qlonglong m_id;
};

} // namespace Vq::Kov3::Entities
