#pragma once

#include "common/master_records.h"
#include "lookup/lookup_form.h"

// The three lookup windows. A caller sets lookup::state().HelpOk to False, shows the window modally
// (platform::ui::Application::form<SFrm_TokuisakiHELP>().show(platform::ui::Modal)) and, when HelpOk is True
// afterwards, reads the record HelpRecNo names with the reader of the member's file: Fnc_ReadTokuisaki,
// Fnc_ReadSyouhin or Fnc_ReadDenpyouData.
namespace lookup {

// "得意先一覧": customers by number, name or reading; HelpRecNo numbers TOKUI.VKT.
class SFrm_TokuisakiHELP : public LookupForm {
public:
    SFrm_TokuisakiHELP();

protected:
    qint32 runList(qint16 sortKind, const QString& key) override;
    void readRow(int i, qint32 recordNo) override;
    QString cellText(int i, ColumnText text) const override;

private:
    common::TokuiRecord tokui_;
    common::MasterExRecord ex_;
};

// "商品一覧": goods by number, name or either search code; HelpRecNo numbers GOODS.VKT.
class SFrm_SyouhinHELP : public LookupForm {
public:
    SFrm_SyouhinHELP();

protected:
    qint32 runList(qint16 sortKind, const QString& key) override;
    void readRow(int i, qint32 recordNo) override;
    QString cellText(int i, ColumnText text) const override;

private:
    common::GoodsRecord goods_;
    platform::vb::Array<common::MasterExRecord> ex_;
};

// "伝票一覧": saved slips by own or partner's slip number, slip date or entry date, marked slips left out;
// HelpRecNo numbers DHEAD.VKT.
class SFrm_DenpyoHELP : public LookupForm {
public:
    SFrm_DenpyoHELP();

protected:
    QString searchKey(qint16 sortKind, const QString& text) const override;
    qint32 runList(qint16 sortKind, const QString& key) override;
    QString cellText(int i, ColumnText text) const override;

private:
    platform::vb::Array<QString> keys_, jisyaNos_, tokuis_, aiteNos_, dates_, inputDates_;
};

} // namespace lookup
