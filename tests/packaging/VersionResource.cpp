// SPDX-License-Identifier: GPL-3.0-or-later
#include "VersionResource.h"

#include <QtEndian>

namespace {

constexpr quint16 VersionResourceType = 16;
constexpr quint32 FixedInfoSignature = 0xFEEF04BD;

qsizetype alignedTo4(qsizetype offset) {
    return (offset + 3) & ~qsizetype(3);
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    bool has(qsizetype offset, qsizetype size) const {
        return offset >= 0 && size >= 0 && offset + size <= bytes_.size();
    }
    quint16 u16(qsizetype offset) const {
        return has(offset, 2) ? qFromLittleEndian<quint16>(bytes_.constData() + offset) : 0;
    }
    quint32 u32(qsizetype offset) const {
        return has(offset, 4) ? qFromLittleEndian<quint32>(bytes_.constData() + offset) : 0;
    }
    // A NUL-terminated UTF-16 string; `end` receives the offset after its terminator.
    QString text(qsizetype offset, qsizetype limit, qsizetype* end) const {
        QString result;
        while (offset + 2 <= limit && has(offset, 2)) {
            const char16_t unit = u16(offset);
            offset += 2;
            if (unit == 0)
                break;
            result.append(QChar(unit));
        }
        *end = offset;
        return result;
    }

private:
    const QByteArray& bytes_;
};

// One node of the version tree: length, value length, type, key, value, then its children.
bool readNode(const Reader& r, qsizetype offset, const QString& path, VersionRecord& record) {
    const quint16 length = r.u16(offset);
    const quint16 valueLength = r.u16(offset + 2);
    const quint16 type = r.u16(offset + 4);
    const qsizetype end = offset + length;
    if (length < 6 || !r.has(offset, length))
        return false;
    qsizetype cursor = 0;
    const QString key = r.text(offset + 6, end, &cursor);
    const QString here = path.isEmpty() ? key : path + '/' + key;
    cursor = alignedTo4(cursor);

    if (key == QLatin1String("VS_VERSION_INFO")) {
        if (valueLength < 52 || r.u32(cursor) != FixedInfoSignature)
            return false;
        record.fileVersionHigh = r.u32(cursor + 8);
        record.fileVersionLow = r.u32(cursor + 12);
        record.productVersionHigh = r.u32(cursor + 16);
        record.productVersionLow = r.u32(cursor + 20);
        cursor = alignedTo4(cursor + valueLength);
    } else if (type == 1 && valueLength > 0) { // text: a leaf of StringFileInfo
        qsizetype after = 0;
        record.strings.insert(here.section('/', 2), r.text(cursor, end, &after));
        return true;
    } else if (key == QLatin1String("Translation")) {
        for (qsizetype i = 0; i + 2 <= valueLength; i += 2)
            record.translation.append(r.u16(cursor + i));
        return true;
    }

    while (cursor + 6 <= end) {
        const quint16 childLength = r.u16(cursor);
        if (childLength == 0 || !readNode(r, cursor, here, record))
            return false;
        cursor = alignedTo4(cursor + childLength);
    }
    return true;
}

} // namespace

std::optional<VersionRecord> readVersionRecord(const QByteArray& res) {
    const Reader r(res);
    qsizetype offset = 0;
    while (r.has(offset, 8)) {
        const quint32 dataSize = r.u32(offset);
        const quint32 headerSize = r.u32(offset + 4);
        const qsizetype data = offset + headerSize;
        if (headerSize < 32 || !r.has(data, dataSize))
            return std::nullopt;
        const bool numericType = r.u16(offset + 8) == 0xFFFF;
        if (numericType && r.u16(offset + 10) == VersionResourceType) {
            VersionRecord record;
            record.language = r.u16(data - 10);
            if (!readNode(r, data, QString(), record))
                return std::nullopt;
            return record;
        }
        offset = alignedTo4(data + dataSize);
    }
    return std::nullopt;
}
