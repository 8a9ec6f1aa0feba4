#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace qx {

// Insertion-ordered map with unique keys: the fetch buffer of the data layer
// and the member type of every one-to-many relation. A second insert of a key
// keeps the first entry (rows joined more than once collapse to one).
template <typename Key, typename Value>
class QxCollection
{
public:
    using value_type = std::pair<Key, Value>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    void reserve(int size) { m_items.reserve(size); m_index.reserve(size); }
    void clear() { m_items.clear(); m_index.clear(); }

    bool insert(const Key &key, const Value &value)
    {
        const QString hashKey = indexKey(key);
        if (m_index.contains(hashKey))
            return false;
        m_index.insert(hashKey, int(m_items.size()));
        m_items.emplace_back(key, value);
        return true;
    }

    int count() const { return int(m_items.size()); }
    int size() const { return count(); }
    bool empty() const { return m_items.empty(); }
    bool exist(const Key &key) const { return m_index.contains(indexKey(key)); }

    const Value &getByIndex(int index) const { return m_items.at(size_t(index)).second; }
    const Key &getKeyByIndex(int index) const { return m_items.at(size_t(index)).first; }
    Value getByKey(const Key &key) const
    {
        const auto it = m_index.constFind(indexKey(key));
        return it == m_index.cend() ? Value() : m_items.at(size_t(*it)).second;
    }

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }

private:
    static QString indexKey(const Key &key) { return QVariant::fromValue(key).toString(); }

    std::vector<value_type> m_items;
    QHash<QString, int> m_index;
};

} // namespace qx
