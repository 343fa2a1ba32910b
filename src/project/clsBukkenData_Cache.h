// A read-through copy of the records of one table, by a small whole number
// (record number or type number), so that an accessor reading a field of a
// record read before needs no seek. The copy is valid while the table's
// version is the one it was made at: any write through another recordset, a
// rollback or a definition change drops it at once. The project object's own
// writes report themselves (wrote), which keeps the copy valid.
// Not for use outside src/project/.
#pragma once

#include "platform/dao/Dao.h"
#include "platform/dao/DaoBulk.h"

#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace bukken_detail {

class RecordCache
{
public:
    // Holds up to `slots` records: record `key` in slot key % slots, so that
    // the copies of one system's rows (record numbers close together) stay
    // side by side.
    explicit RecordCache(size_t slots) : m_slots(slots) {}

    // A record's copy: its fields in order, or none when the record is known
    // to be missing. Valid until the next store.
    struct Row
    {
        bool present = false;
        const QVariant *values = nullptr;
        int count = 0;
    };

    // The copy of record `key`; false when there is none.
    bool find(dao::Recordset &rs, int32_t key, Row &row)
    {
        sync(rs);
        const Entry *e = entryOf(key);
        if (!e || e->epoch != m_epoch || e->key != key)
            return false;
        row = rowAt(*e);
        return true;
    }

    // Copies the record the cursor stands on (present) or notes that there
    // is none, under `key`. The copies share arrays made once, so that a
    // copy costs no allocation of its own.
    Row store(dao::Recordset &rs, int32_t key, bool present) { return store(rs, rs, key, present); }

    // The same with the record read through `from` (a selection of the
    // table's fields in their order), the table being `rs`.
    Row store(dao::Recordset &rs, const dao::Recordset &from, int32_t key, bool present)
    {
        return store(rs, key, present, [&from](QVariant *values, int count) {
            for (int i = 0; i < count; ++i)
                values[i] = from.value(i);
        });
    }

    // The same with the record a reader of every field of the table stands
    // on: read into the copy's own values, whose storage the numbers and
    // texts of the record stored there before leave for these.
    Row store(dao::Recordset &rs, const dao::TableReader &from, int32_t key)
    {
        return store(rs, key, true,
                     [&from](QVariant *values, int count) { from.ValuesInto({values, size_t(count)}); });
    }

private:
    // `fill` sets the `count` fields of the record at `values`.
    template <class Fill>
    Row store(dao::Recordset &rs, int32_t key, bool present, const Fill &fill)
    {
        sync(rs);
        const int count = rs.FieldCount();
        if (key < 0) {
            m_scratch.assign(present ? size_t(count) : 0, QVariant());
            if (present)
                fill(m_scratch.data(), count);
            return {present, m_scratch.data(), int(m_scratch.size())};
        }
        if (size_t(count) != m_width || m_entries.empty()) {
            m_width = size_t(count);
            m_entries.assign(m_slots, Entry());
            m_blocks.clear();
            m_blocks.resize((m_slots + Block - 1) / Block);
        }
        Entry &e = *entryOf(key);
        e.key = key;
        e.epoch = m_epoch;
        e.present = present;
        QVariant *values = valuesOf(size_t(&e - m_entries.data()));
        if (present)
            fill(values, count);
        else
            std::fill(values, values + count, QVariant());
        return rowAt(e);
    }

public:

    // Whether the copy matches the table; asked before a write of the
    // project object, to be passed to wrote.
    bool current(dao::Recordset &rs) const { return rs.TableVersion() == m_version; }

    // After the project object wrote `field` of record `key` through rs (the
    // cursor standing on it): the copy follows, when it was current before.
    void wrote(dao::Recordset &rs, int32_t key, int field, bool wasCurrent)
    {
        if (!wasCurrent)
            return; // dropped at the next access
        m_version = rs.TableVersion();
        const Entry *e = entryOf(key);
        if (e && e->key == key && e->epoch == m_epoch && e->present && field >= 0 && size_t(field) < m_width)
            valuesOf(size_t(e - m_entries.data()))[field] = rs.value(field);
    }

    // After the project object stored `values` into `fields` of record `key`
    // without the cursor (Recordset::UpdateFields): the copy follows, when it
    // was current before.
    void wrote(dao::Recordset &rs, int32_t key, std::span<const int> fields, std::span<const QVariant> values,
               bool wasCurrent)
    {
        if (!wasCurrent)
            return;
        m_version = rs.TableVersion();
        const Entry *e = entryOf(key);
        if (!e || e->key != key || e->epoch != m_epoch || !e->present)
            return;
        QVariant *row = valuesOf(size_t(e - m_entries.data()));
        for (size_t n = 0; n < fields.size(); ++n)
            if (fields[n] >= 0 && size_t(fields[n]) < m_width)
                row[fields[n]] = values[n];
    }

private:
    struct Entry
    {
        int32_t key = -1;
        uint32_t epoch = 0;
        bool present = false;
    };

    Entry *entryOf(int32_t key)
    {
        if (key < 0 || m_entries.empty())
            return nullptr;
        return &m_entries[size_t(key) % m_slots];
    }

    Row rowAt(const Entry &e) const
    {
        if (!e.present)
            return {};
        const size_t slot = size_t(&e - m_entries.data());
        return {true, m_blocks[slot / Block].get() + (slot % Block) * m_width, int(m_width)};
    }

    // The fields of a slot; the block of slots it lies in is made when
    // first used, so that a large copy costs only what it holds.
    QVariant *valuesOf(size_t slot)
    {
        std::unique_ptr<QVariant[]> &block = m_blocks[slot / Block];
        if (!block)
            block = std::make_unique<QVariant[]>(Block * m_width);
        return block.get() + (slot % Block) * m_width;
    }

    void sync(dao::Recordset &rs)
    {
        const uint64_t v = rs.TableVersion();
        if (v != m_version) {
            m_version = v;
            ++m_epoch;
        }
    }

    size_t m_slots;
    std::vector<Entry> m_entries;
    static constexpr size_t Block = 64;
    std::vector<std::unique_ptr<QVariant[]>> m_blocks; // Block slots of m_width fields each
    size_t m_width = 0;
    std::vector<QVariant> m_scratch;
    uint64_t m_version = 0;
    uint32_t m_epoch = 1;
};

} // namespace bukken_detail
