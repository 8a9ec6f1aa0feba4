#pragma once

#include "displayboardslistmodel.h"
#include "exchangerecords.h"

#include <QJsonArray>
#include <QPointer>
#include <QVariantMap>

namespace Vq::Kov3::UI {

class RunningRace;
class RunningDisplayboard;

// The board rows of the open race ("DisplayboardModel"): which catalogue
// function each of the sixteen board row addresses shows, with the board's
// IP address and the value asked for the function. The rows live in the
// race's Displayboards table; they travel as one "Displayboards" document
// (race parameter, export files, mirroring link).
//
// A document from any source is read whole before anything changes, then
// stored in one transaction: rows are upserted by id and only the open
// race's rows that the document lacks are deleted. The rows of the model
// follow in its own (GUI) thread.
class DisplayboardsListModelEx : public Biz::DisplayboardsListModel
{
    Q_OBJECT

public:
    using BoardRowPtr = QSharedPointer<Entities::Displayboard>;
    // What became of a received document.
    enum class Applied { Refused, Stored, Failed };
    // The catalogue's answers about a row's function, after the columns.
    enum Role { DisplayTypeRole = Qt::UserRole + 100, NumberRole, VisualizationRole };

    explicit DisplayboardsListModelEx(RunningRace *race, RunningDisplayboard *displayboard, QObject *parent = nullptr);
    ~DisplayboardsListModelEx() override;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Deletes the open race's rows; the other races' rows of the file stay.
    Q_INVOKABLE bool clear() override;

    // ---- the settings pages ----
    // Creates, changes (displayboardIndex given) or removes (displayboardIndex
    // null) the row at an address 0-15; a null row takes the next free
    // address. data, when given, is the operator's value 1-999. A refusal or a
    // failure to store is logged and gives false; nothing is thrown.
    Q_INVOKABLE bool set(const QVariant &row, const QVariant &displayboardIndex, const QVariant &data = QVariant());
    Q_INVOKABLE bool checkSameRow() const;
    Q_INVOKABLE bool checkSameIPAddress() const;
    // The board addresses are not tested against the device's network on the desktop.
    Q_INVOKABLE void checkIsInSameNetwork() const {}
    Q_INVOKABLE QVariantMap getData(int rowIndex) const;
    // The highest address + 1 while it is at most 15, else the lowest free
    // address; 16 when all sixteen are used.
    Q_INVOKABLE int getFreeRowIndex() const;
    // Hands all rows to the mirroring link when it is active.
    Q_INVOKABLE void sendNetData();
    Q_INVOKABLE bool exportToFile(const QString &fileName);
    // Replaces the rows by those of a board-row file; false, and nothing
    // changed, for a file that cannot be read or holds no valid board rows.
    Q_INVOKABLE bool importFromFile(const QString &fileName);

    // ---- other parts of the program ----
    // The first row at that address, or null.
    BoardRowPtr getRow(int rowIndex) const;
    // The row at a list position, or null.
    BoardRowPtr get(int index) const { return at(index); }
    bool loadFromIdRace(const QVariant &idRace);
    // Makes the current rows those of the open race in the table.
    void saveListToDatabase();
    // The rows as one "Displayboards" document; framed (TAB ... STX) for the link.
    QString convertToJSonString(bool framed) const;
    // A whole document (framed or not); false when refused or not stored.
    bool parseNetData(const QString &text);
    bool convertJSonArray(const QJsonArray &rows);
    Applied applyRows(const QJsonArray &rows);
    // Makes the open race's rows exactly these, in one transaction (any
    // thread; the model follows in its own thread); a row whose id another
    // race of the file holds is copied under a new id. Throws when not stored.
    void storeRows(const QList<Exchange::BoardRowRecord> &records);

    RunningRace *race() const { return m_race; }

Q_SIGNALS:
    void netDataReady(const QString &netData);

private:
    Applied applyRecords(const QList<Exchange::BoardRowRecord> &records);
    QVariant describeRow(const Entities::Displayboard &row, int role) const;
    Exchange::BoardRowRecord recordOf(const Entities::Displayboard &row) const;

    RunningRace *m_race;
    QPointer<RunningDisplayboard> m_displayboard;
};

} // namespace Vq::Kov3::UI
