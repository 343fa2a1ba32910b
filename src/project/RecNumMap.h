// The free-record-number map of one data table (系統, 明細 or アイソメ図):
// one flag per record number, set while a record of that number exists.
//
// Allocation returns the lowest free number. A hint remembers where the
// lowest free number can be found, so that filling a large table one record
// after another does not rescan the map from its start each time.
#pragma once

#include <cstdint>
#include <vector>

class RecNumMap
{
public:
    // An empty map (no numbers at all).
    void clear()
    {
        m_used.clear();
        m_hint = 0;
    }
    // A map of `length` free numbers 1..length.
    void reset(int32_t length)
    {
        m_used.assign(size_t(length), false);
        m_hint = 0;
    }
    int32_t length() const { return int32_t(m_used.size()); }
    bool isUsed(int32_t n) const { return n >= 1 && n <= length() && m_used[size_t(n - 1)]; }

    // The lowest free number, 0 when every number is in use.
    int32_t firstFree() const
    {
        for (size_t i = m_hint; i < m_used.size(); ++i) {
            if (!m_used[i]) {
                m_hint = i;
                return int32_t(i + 1);
            }
        }
        m_hint = m_used.size();
        return 0;
    }
    // The lowest free number; when none is free the map grows by one free
    // number, which is returned.
    int32_t firstFreeOrGrow()
    {
        int32_t n = firstFree();
        if (n != 0)
            return n;
        m_used.push_back(false);
        return length();
    }
    // Marks n as used; a number beyond the end lengthens the map.
    void mark(int32_t n)
    {
        if (n < 1)
            return;
        if (n > length())
            m_used.resize(size_t(n), false);
        m_used[size_t(n - 1)] = true;
    }
    // Marks n as free; numbers outside the map are ignored.
    void free(int32_t n)
    {
        if (n < 1 || n > length())
            return;
        m_used[size_t(n - 1)] = false;
        if (size_t(n - 1) < m_hint)
            m_hint = size_t(n - 1);
    }

private:
    std::vector<bool> m_used;
    mutable size_t m_hint = 0;
};
