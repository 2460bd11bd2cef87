// The codec in both integer widths: the broker's 32-bit and the plug-in's 64-bit form.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ipc/decoder.h"
#include "ipc/encoder.h"
#include "tests/ipc/wire_bytes.h"

namespace {

using testing_support::Bytes;
using testing_support::Concat;
using testing_support::kWide25;
using testing_support::WordAt;
using testing_support::Words;

template <class Int>
class CodecTest : public testing::Test {
 protected:
  using ValueT = ipc::BasicParamValue<Int>;
  using Encoder = ipc::BasicEncoder<Int>;
  using Decoder = ipc::BasicDecoder<Int>;

  static Bytes Encode(std::int32_t id, const std::vector<ValueT>& values) {
    Encoder encoder;
    encoder.Begin(static_cast<int>(values.size()));
    for (const ValueT& v : values) EXPECT_TRUE(encoder.Add(v));
    encoder.Finish(id);
    const auto bytes = encoder.Bytes();
    return Bytes(bytes.begin(), bytes.end());
  }

  // Runs the decoder the way the channel does, to a final result.
  static int RunToEnd(Decoder& decoder) {
    int result;
    do {
      result = decoder.Run();
    } while (result == Decoder::Progress);
    return result;
  }

  static int DecodeWhole(const Bytes& bytes, Decoder& decoder) {
    decoder.Append(bytes.data(), bytes.size());
    return RunToEnd(decoder);
  }
};

using Widths = testing::Types<std::int32_t, std::int64_t>;
TYPED_TEST_SUITE(CodecTest, Widths);

TYPED_TEST(CodecTest, PingRequestIsTheWorkedExampleByteForByte) {
  using Value = typename TestFixture::ValueT;
  const Bytes bytes = TestFixture::Encode(
      6, {Value::Scalar(ipc::TypeInt32, 11), Value::Scalar(ipc::TypeInt32, 0),
          Value::Wide(ipc::TypeWide, u""), Value::Wide(ipc::TypeWide, u""), Value::Wide(ipc::TypeWide, u"")});
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(bytes, testing_support::PingRequest());
  // The start marker reads K, R, O, M in stream order.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "KROM");
}

TYPED_TEST(CodecTest, PongReplyIsElevenWords) {
  using Value = typename TestFixture::ValueT;
  const Bytes bytes =
      TestFixture::Encode(7, {Value::Scalar(ipc::TypeInt32, 0), Value::Wide(ipc::TypeWide, u"pong")});
  EXPECT_EQ(bytes, testing_support::PongReply());
}

TYPED_TEST(CodecTest, WorkedExamplesDecode) {
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(testing_support::PingRequest(), decoder), 3);
  EXPECT_EQ(decoder.MessageId(), 6);
  ASSERT_EQ(decoder.Count(), 5);
  EXPECT_EQ(decoder.Params()[0].value, 11);
  EXPECT_EQ(decoder.Params()[1].type, ipc::TypeInt32);
  EXPECT_EQ(decoder.Params()[4].type, ipc::TypeWide);
  EXPECT_EQ(decoder.Buffered(), 0u);
  decoder.Reset();
  ASSERT_EQ(TestFixture::DecodeWhole(testing_support::PongReply(), decoder), 3);
  EXPECT_EQ(decoder.MessageId(), 7);
  EXPECT_EQ(decoder.Params()[1].wide, u"pong");
}

TYPED_TEST(CodecTest, EveryTypeRoundTrips) {
  using Value = typename TestFixture::ValueT;
  const std::vector<Value> sent = {
      Value::Scalar(ipc::TypeInt1, -7),
      Value::Scalar(ipc::TypeInt32, -123456),
      Value::Scalar(ipc::TypeInt3, 42),
      Value::Scalar(ipc::TypeUInt32, 4000),
      Value::Scalar(ipc::TypeChar8, 'x'),
      Value::Scalar(ipc::TypeChar16, 0x263a),
      Value::Scalar(ipc::TypeHandle, 0x1a4),
      Value::Absent(ipc::TypeNoNarrow),
      Value::Absent(ipc::TypeNoWide),
      Value::Absent(ipc::TypeNoBytes),
      Value::Narrow(ipc::TypeNarrowZ, "zero"),
      Value::Narrow(ipc::TypeNarrow, std::string("nine\0byte", 9)),
      Value::Wide(ipc::TypeWideZ, u"five!"),
      Value::Wide(ipc::TypeWide, u"\u00e9t\u00e9 \U0001F600"),
      Value::Narrow(ipc::TypeBytes, std::string("\x00\x01\xff", 3)),
  };
  const Bytes bytes = TestFixture::Encode(9, sent);
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(bytes, decoder), 3);
  ASSERT_EQ(decoder.Count(), static_cast<int>(sent.size()));
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const Value& got = decoder.Params()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.type, sent[i].type);
    EXPECT_EQ(got.value, sent[i].value);
    EXPECT_EQ(got.narrow, sent[i].narrow);
    EXPECT_EQ(got.wide, sent[i].wide);
  }
}

TYPED_TEST(CodecTest, StringsPackIntoWholePaddedWords) {
  using Value = typename TestFixture::ValueT;
  // Five units: the length word and two content words, the second padded.
  const Bytes bytes = TestFixture::Encode(7, {Value::Wide(ipc::TypeWide, u"abcde")});
  ASSERT_EQ(bytes.size(), 10u * 8);
  EXPECT_EQ(WordAt(bytes, 4), kWide25);
  EXPECT_EQ(WordAt(bytes, 6), 5u);
  EXPECT_EQ(WordAt(bytes, 7), 0x0064006300620061ull);
  EXPECT_EQ(WordAt(bytes, 8), 0x0000000000000065ull);
  // Narrow and byte arrays set bit 30; the high half stays 0.
  const Bytes narrow = TestFixture::Encode(7, {Value::Narrow(ipc::TypeBytes, "123456789")});
  EXPECT_EQ(WordAt(narrow, 4), 0x4000001aull);
  EXPECT_EQ(WordAt(narrow, 6), 9u);
  EXPECT_EQ(WordAt(narrow, 7), 0x3837363534333231ull);
  EXPECT_EQ(WordAt(narrow, 8), 0x39ull);
}

TYPED_TEST(CodecTest, AbsentTypesTravelAsAllOnes) {
  using Value = typename TestFixture::ValueT;
  const Bytes bytes = TestFixture::Encode(7, {Value::Absent(ipc::TypeNoWide)});
  EXPECT_EQ(WordAt(bytes, 4), 9u);
  EXPECT_EQ(WordAt(bytes, 6), ~std::uint64_t{0});
}

TYPED_TEST(CodecTest, EncoderRefusesTypesOutsideTheTable) {
  using Value = typename TestFixture::ValueT;
  typename TestFixture::Encoder encoder;
  encoder.Begin(1);
  for (std::int32_t type : {0, 11, 21, 27, -1, 0x40000019}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(encoder.Add(Value::Scalar(type, 0)));
  }
  EXPECT_TRUE(encoder.Add(Value::Scalar(ipc::TypeInt32, 0)));
  EXPECT_FALSE(encoder.Add(Value::Scalar(ipc::TypeInt32, 0))) << "more values than announced";
}

TYPED_TEST(CodecTest, WideZeroTerminatedIsCutAtTheFirstNul) {
  using Value = typename TestFixture::ValueT;
  const std::u16string text(u"key\0value\0", 10);
  const Bytes bytes =
      TestFixture::Encode(7, {Value::Wide(ipc::TypeWideZ, text), Value::Wide(ipc::TypeWide, text),
                              Value::Narrow(ipc::TypeNarrowZ, std::string("ab\0cd", 5))});
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(bytes, decoder), 3);
  EXPECT_EQ(decoder.Params()[0].wide, u"key");
  EXPECT_EQ(decoder.Params()[1].wide, text);
  EXPECT_EQ(decoder.Params()[2].narrow, "ab");
}

TYPED_TEST(CodecTest, IntegerFieldWidth) {
  // Handle all ones from the 32-bit side, and a 64-bit handle value.
  const Bytes bytes =
      Words({ipc::kStartMarker, 4, 4, 14, 7, 7, 4, 5, ipc::kHeaderEndMarker, ~std::uint64_t{0},
             0x0000000500000010ull, 0xfffffffffffffffeull, 0x1ff, ipc::kEndMarker});
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(bytes, decoder), 3);
  const auto* p = decoder.Params();
  EXPECT_EQ(p[0].value, -1);
  EXPECT_EQ(p[2].value, -2) << "type 4 comes from the low 32 bits";
  EXPECT_EQ(p[3].value, 0xff) << "type 5 keeps the low 8 bits";
  if constexpr (sizeof(TypeParam) == 8) {
    EXPECT_EQ(p[1].value, 0x0000000500000010ll) << "the plug-in keeps the whole handle word";
  } else {
    EXPECT_EQ(p[1].value, 0x10) << "the broker keeps the low 32 bits";
  }
}

TYPED_TEST(CodecTest, PluginWritesItsWholeIntegerField) {
  using Value = typename TestFixture::ValueT;
  const Bytes bytes =
      TestFixture::Encode(4, {Value::Scalar(ipc::TypeHandle, -1), Value::Scalar(ipc::TypeUInt32, 50)});
  EXPECT_EQ(WordAt(bytes, 7), ~std::uint64_t{0}) << "an invalid handle travels as all ones";
  EXPECT_EQ(WordAt(bytes, 8), 50u);
}

// Every check of the decoding steps, each on a small message that breaks one rule.
struct Rejection {
  const char* name;
  Bytes bytes;
};

std::vector<Rejection> Rejections() {
  using ipc::kEndMarker;
  using ipc::kHeaderEndMarker;
  using ipc::kStartMarker;
  return {
      {"bad start marker", Words({0x4d4f524c, 7, 1, 7, 2, kHeaderEndMarker, 0, kEndMarker})},
      {"negative id", Words({kStartMarker, 0xffffffff, 1, 7, 2, kHeaderEndMarker, 0, kEndMarker})},
      {"zero parameters", Words({kStartMarker, 7, 0, 6, kHeaderEndMarker, kEndMarker})},
      {"21 parameters", Words({kStartMarker, 7, 21, 5})},
      {"101 parameters", Words({kStartMarker, 7, 101, 5})},
      {"negative count", Words({kStartMarker, 7, 0xffffffff, 5})},
      {"total below 5", Words({kStartMarker, 7, 1, 4})},
      {"total above 0x800000", Words({kStartMarker, 7, 1, 0x800001})},
      {"bad header end marker", Words({kStartMarker, 7, 1, 7, 2, 0x4b524f4e, 0, kEndMarker})},
      {"fewer data words than parameters",
       Words({kStartMarker, 7, 2, 8, 2, 2, kHeaderEndMarker, kEndMarker})},
      {"scalar type 0", Words({kStartMarker, 7, 1, 7, 0, kHeaderEndMarker, 0, kEndMarker})},
      {"scalar type 11", Words({kStartMarker, 7, 1, 7, 11, kHeaderEndMarker, 0, kEndMarker})},
      {"scalar type 27", Words({kStartMarker, 7, 1, 7, 27, kHeaderEndMarker, 0, kEndMarker})},
      {"bad end marker", Words({kStartMarker, 7, 1, 7, 2, kHeaderEndMarker, 0, 0x474e4143})},
      {"end marker not where the data ends",
       Words({kStartMarker, 7, 1, 8, 2, kHeaderEndMarker, 0, 0, kEndMarker})},
      // The trailing end marker lies past the declared total: it is not read.
      {"scalar word past the message",
       Words({kStartMarker, 7, 2, 10, 0x40000017, 2, kHeaderEndMarker, 16, 0x61, 0x62, kEndMarker})},
      {"end marker past the message", Words({kStartMarker, 7, 1, 7, 2, kHeaderEndMarker, 0, kEndMarker})},
  };
}

TYPED_TEST(CodecTest, EveryRejectionIsMalformed) {
  for (const Rejection& r : Rejections()) {
    SCOPED_TRACE(r.name);
    typename TestFixture::Decoder decoder;
    EXPECT_EQ(TestFixture::DecodeWhole(r.bytes, decoder), 4);
    EXPECT_NE(decoder.state(), TestFixture::Decoder::StateComplete);
  }
}

TYPED_TEST(CodecTest, HighHalfOfHeaderWordsIsIgnored) {
  Bytes bytes = testing_support::PongReply();
  ipc::StoreWord(bytes.data() + 8, 0xabcdef0000000007ull);
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(bytes, decoder), 3);
  EXPECT_EQ(decoder.MessageId(), 7);
}

TYPED_TEST(CodecTest, ContentPastTheMessageSkipsTheParameter) {
  // A text claiming 100 units inside an 8-word message makes no parameter;
  // the end marker is read right after its length word.
  const Bytes bytes =
      Words({ipc::kStartMarker, 7, 1, 8, kWide25, ipc::kHeaderEndMarker, 100, ipc::kEndMarker});
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(bytes, decoder), 3);
  EXPECT_EQ(decoder.Count(), 0);
}

TYPED_TEST(CodecTest, UnknownStringCodesAreConsumedWithoutAParameter) {
  // Bit 30 with code 2 and three bytes of content, then a real scalar.
  const Bytes bytes = Words(
      {ipc::kStartMarker, 7, 2, 11, 0x40000002, 2, ipc::kHeaderEndMarker, 3, 0x636261, 9, ipc::kEndMarker});
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(bytes, decoder), 3);
  ASSERT_EQ(decoder.Count(), 1);
  EXPECT_EQ(decoder.Params()[0].value, 9);
}

TYPED_TEST(CodecTest, TwentyParametersAreTheMost) {
  using Value = typename TestFixture::ValueT;
  std::vector<Value> values;
  for (int i = 0; i < 20; ++i) values.push_back(Value::Scalar(ipc::TypeInt32, i));
  typename TestFixture::Decoder decoder;
  ASSERT_EQ(TestFixture::DecodeWhole(TestFixture::Encode(7, values), decoder), 3);
  EXPECT_EQ(decoder.Count(), 20);
  EXPECT_EQ(decoder.Params()[19].value, 19);
  values.push_back(Value::Scalar(ipc::TypeInt32, 20));
  typename TestFixture::Decoder refusing;
  EXPECT_EQ(TestFixture::DecodeWhole(TestFixture::Encode(7, values), refusing), 4);
  typename TestFixture::Decoder empty;
  EXPECT_EQ(TestFixture::DecodeWhole(TestFixture::Encode(7, {}), empty), 4);
}

TYPED_TEST(CodecTest, NeedsMoreUntilEachStateHasItsBytes) {
  const Bytes ping = testing_support::PingRequest();
  typename TestFixture::Decoder decoder;
  decoder.Append(ping.data(), 31);
  EXPECT_EQ(decoder.Run(), 2);
  decoder.Append(ping.data() + 31, 1);
  EXPECT_EQ(decoder.Run(), 1);
  EXPECT_EQ(decoder.Run(), 2) << "descriptors not yet here";
  decoder.Append(ping.data() + 32, 48);
  EXPECT_EQ(decoder.Run(), 1);
  EXPECT_EQ(decoder.Run(), 2) << "parameters wait for the whole message";
  decoder.Append(ping.data() + 80, 48);
  EXPECT_EQ(TestFixture::RunToEnd(decoder), 3);
}

TYPED_TEST(CodecTest, RandomPiecesDecodeLikeTheWhole) {
  using Value = typename TestFixture::ValueT;
  const Bytes message = TestFixture::Encode(
      7, {Value::Scalar(ipc::TypeInt32, 3), Value::Wide(ipc::TypeWide, u"HKCU\\Software\\Vantrel"),
          Value::Narrow(ipc::TypeBytes, std::string(300, 'q'))});
  const Bytes stream = Concat(message, testing_support::PongReply());
  std::mt19937 random(12345);
  for (int round = 0; round < 500; ++round) {
    typename TestFixture::Decoder decoder;
    std::size_t at = 0;
    std::vector<std::int32_t> ids;
    while (at < stream.size()) {
      const std::size_t take = std::min<std::size_t>(1 + random() % 40, stream.size() - at);
      decoder.Append(stream.data() + at, take);
      at += take;
      int result;
      while ((result = TestFixture::RunToEnd(decoder)) == 3) {
        ids.push_back(decoder.MessageId());
        if (ids.size() == 1) {
          ASSERT_EQ(decoder.Count(), 3);
          EXPECT_EQ(decoder.Params()[1].wide, u"HKCU\\Software\\Vantrel");
          EXPECT_EQ(decoder.Params()[2].narrow.size(), 300u);
        } else {
          EXPECT_EQ(decoder.Params()[1].wide, u"pong");
        }
        decoder.Reset();
      }
      ASSERT_EQ(result, 2);
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{7, 7})) << "round " << round;
    EXPECT_EQ(decoder.Buffered(), 0u);
  }
}

TYPED_TEST(CodecTest, TwoMessagesInOneBufferComeOutInOrder) {
  typename TestFixture::Decoder decoder;
  const Bytes both = Concat(testing_support::PingRequest(), testing_support::PongReply());
  ASSERT_EQ(TestFixture::DecodeWhole(both, decoder), 3);
  EXPECT_EQ(decoder.MessageId(), 6);
  EXPECT_EQ(decoder.Buffered(), testing_support::PongReply().size());
  decoder.Reset();
  ASSERT_EQ(TestFixture::RunToEnd(decoder), 3);
  EXPECT_EQ(decoder.MessageId(), 7);
}

TYPED_TEST(CodecTest, LargestDeclaredTotalDoesNotReserveAhead) {
  // A header that declares 64 MiB: nothing is reserved for it before it arrives.
  const Bytes header = Words({ipc::kStartMarker, 7, 1, 0x800000, 2, ipc::kHeaderEndMarker});
  typename TestFixture::Decoder decoder;
  decoder.Append(header.data(), header.size());
  EXPECT_EQ(TestFixture::RunToEnd(decoder), 2);
  EXPECT_EQ(decoder.Buffered(), header.size());
}

}  // namespace
