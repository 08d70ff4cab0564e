/*
 * Checks PlainTextOfHtml against a table of bodies: tags disappear, br and paragraph borders turn
 * into line breaks, runs of white space shrink to one blank, and entities are decoded.
 */
#include "news/plain_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainTextOfHtml, KeepsTheWordsAndTheLinesOfABody) {
    // Entities are decoded in a single pass: &amp;lt; yields &lt; and not a bare bracket.
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"", ""},
        {"ドル円は<b>148円台</b>で推移", "ドル円は148円台で推移"},
        {"一行目<br>二行目<BR/>三行目", "一行目\n二行目\n三行目"},
        {"<p>段落一</p><p>段落二</p>", "段落一\n\n段落二"},
        {"  前後の   空白\n\tは一つに  ", "前後の 空白 は一つに"},
        {"A &amp; B &lt;C&gt; &quot;D&quot; &#39;E&#39;&nbsp;F", "A & B <C> \"D\" 'E' F"},
        {"&amp;lt; stays as written", "&lt; stays as written"},
        {"<iframe src=https://www.youtube.com/embed/abc width=220></iframe>", ""},
        {"途中で<a href=\"x\"切れたタグ", "途中で"},
        {"ソフト<br>表示", "ソフト\n表示"},  // "ソ" ends in 0x5C, "表" in 0x5C too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(PlainTextOfHtml(c.html), c.text);
    }
}

}  // namespace
