// The host's record of every document open: one record per file, the
// reason of a failure, and a sandboxed plug-in's temporary copy folded into
// the record of the file it was copied from.
#include "host/model/open_journal.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

class OpenJournalTest : public ::testing::Test {
 protected:
  OpenJournalTest() {
    journal_.Subscribe([this](const OpenRecord& record) { records_.push_back(record); });
  }

  OpenJournal journal_;
  std::vector<OpenRecord> records_;
};

TEST(OpenFailureReasonTest, SaysWhyInAFewWords) {
  EXPECT_EQ(OpenFailureReason(kASErrNeedPassword), "it needs a password");
  EXPECT_EQ(OpenFailureReason(kASErrBadPDF), "not a PDF, or damaged beyond repair");
  EXPECT_EQ(OpenFailureReason(kASErrFileOpen), "no such file, or it cannot be read");
  EXPECT_EQ(OpenFailureReason(kASErrBadObject), "damaged: an object it needs cannot be read");
  EXPECT_EQ(OpenFailureReason(kASErrNoMemory), "not enough memory");
  EXPECT_EQ(OpenFailureReason(kASErrGeneral), "host error 1");
}

TEST(TemporaryCopyNameTest, OnlyThePluginsCopyNames) {
  for (const char* name : {"/tmp/vantrel-0/VantrelVerilune-4242-3.pdf", "C:\\Temp\\VantrelVerilune-1-1.pdf",
                           "VantrelVerilune-12-345.pdf"}) {
    EXPECT_TRUE(IsTemporaryCopyName(name)) << name;
  }
  for (const char* name :
       {"/tmp/VantrelVerilune-4242.pdf", "/tmp/VantrelVerilune--3.pdf", "/tmp/VantrelVerilune-4242-.pdf",
        "/tmp/VantrelVerilune-42a-3.pdf", "/tmp/VantrelVerilune-4242-3.pdf.bak",
        "/tmp/VantrelVerilune-4242-3.pdf/x.pdf", "/docs/report.pdf"}) {
    EXPECT_FALSE(IsTemporaryCopyName(name)) << name;
  }
}

TEST_F(OpenJournalTest, EveryOpenIsOneRecordWithItsOutcome) {
  journal_.NotOpened("/d/locked.pdf", kASErrNeedPassword);
  ASSERT_EQ(records_.size(), 1u) << "outside a sandbox a failure is final at once";
  EXPECT_EQ(journal_.Opened("/d/good.pdf"), "/d/good.pdf");
  journal_.Closed("/d/good.pdf", kASErrNone);
  EXPECT_EQ(journal_.Opened("/d/odd.pdf"), "/d/odd.pdf");
  journal_.Closed("/d/odd.pdf", kASErrBadObject);
  EXPECT_EQ(journal_.Opened("/d/bomb.pdf"), "/d/bomb.pdf");
  journal_.Closed("/d/bomb.pdf", kASErrNoMemory, "its metadata is larger than 64 MiB");
  journal_.Settle();

  ASSERT_EQ(records_.size(), 4u);
  EXPECT_EQ(records_[0].path, "/d/locked.pdf");
  EXPECT_EQ(records_[0].outcome, OpenOutcome::kNotOpened);
  EXPECT_EQ(records_[0].reason, "it needs a password");
  EXPECT_EQ(records_[1].path, "/d/good.pdf");
  EXPECT_EQ(records_[1].outcome, OpenOutcome::kOpened);
  EXPECT_EQ(records_[1].reason, "");
  EXPECT_EQ(records_[2].outcome, OpenOutcome::kChecksFailed);
  EXPECT_EQ(records_[2].reason, "damaged: an object it needs cannot be read");
  // A failure that came with its own reason keeps it.
  EXPECT_EQ(records_[3].outcome, OpenOutcome::kChecksFailed);
  EXPECT_EQ(records_[3].reason, "its metadata is larger than 64 MiB");
  EXPECT_EQ(records_[3].error, kASErrNoMemory);
}

TEST_F(OpenJournalTest, ACopyRetriedInTheSandboxIsRecordedUnderItsSource) {
  journal_.SetExpectCopies(true);
  // Opened from its copy: one record, under the source.
  journal_.NotOpened("/far/a.pdf", kASErrFileOpen);
  EXPECT_TRUE(records_.empty());
  EXPECT_EQ(journal_.Opened("/tmp/v/VantrelVerilune-7-1.pdf"), "/far/a.pdf");
  journal_.Closed("/far/a.pdf", kASErrNone);
  // Its copy fails too: one record, under the source, with the copy's reason.
  journal_.NotOpened("/far/b.pdf", kASErrFileOpen);
  journal_.NotOpened("/tmp/v/VantrelVerilune-7-2.pdf", kASErrBadPDF);
  // No copy could be made: the failure settles at the next open.
  journal_.NotOpened("/far/c.pdf", kASErrFileOpen);
  EXPECT_EQ(journal_.Opened("/far/d.pdf"), "/far/d.pdf");
  journal_.Closed("/far/d.pdf", kASErrNone);
  // ... or when the command line settles it (between files, at the end).
  journal_.NotOpened("/far/e.pdf", kASErrNeedPassword);
  journal_.Settle();
  journal_.Settle();

  ASSERT_EQ(records_.size(), 5u);
  const std::pair<const char*, OpenOutcome> expected[] = {{"/far/a.pdf", OpenOutcome::kOpened},
                                                          {"/far/b.pdf", OpenOutcome::kNotOpened},
                                                          {"/far/c.pdf", OpenOutcome::kNotOpened},
                                                          {"/far/d.pdf", OpenOutcome::kOpened},
                                                          {"/far/e.pdf", OpenOutcome::kNotOpened}};
  for (size_t i = 0; i < records_.size(); ++i) {
    EXPECT_EQ(records_[i].path, expected[i].first) << i;
    EXPECT_EQ(records_[i].outcome, expected[i].second) << i;
  }
  EXPECT_EQ(records_[1].reason, "not a PDF, or damaged beyond repair");
  EXPECT_EQ(records_[2].reason, "no such file, or it cannot be read");
  EXPECT_EQ(records_[4].reason, "it needs a password");
}

// A driver of one source stops hearing before the next one's starts; the
// reports, subscribed beside it, still hear every record.
TEST_F(OpenJournalTest, AnUnsubscribedListenerHearsNothingMore) {
  std::vector<std::string> first, second;
  const size_t one = journal_.Subscribe([&](const OpenRecord& r) { first.push_back(r.path); });
  journal_.NotOpened("/a.pdf", kASErrNeedPassword);
  journal_.Unsubscribe(one);
  journal_.Subscribe([&](const OpenRecord& r) { second.push_back(r.path); });
  journal_.NotOpened("/b.pdf", kASErrBadPDF);
  EXPECT_EQ(first, std::vector<std::string>{"/a.pdf"});
  EXPECT_EQ(second, std::vector<std::string>{"/b.pdf"});
  EXPECT_EQ(records_.size(), 2u);
}

}  // namespace
}  // namespace host
