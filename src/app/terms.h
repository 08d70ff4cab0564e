// The terms of use: their text, shown by the terms dialog, and whether they must be accepted
// (again) before the program may run.
#pragma once

#include <cstdint>

// Every line ends with "\r\n".
inline constexpr const char kTermsText[] =
    "第1条（目的）\r\n"
    "　本規約は、ティックラーク（以下「本ツール」）の利用条件を定めるものです。\r\n"
    "第2条（同意）\r\n"
    "　利用者は、本規約に同意した上で本ツールを利用するものとします。\r\n"
    "　本ツールを利用した時点で、本規約に同意したものとみなします。\r\n"
    "第3条（提供情報）\r\n"
    "　本ツールが表示する経済指標、ニュース、お知らせその他の情報は、\r\n"
    "　その正確性、完全性、適時性を保証するものではありません。\r\n"
    "第4条（投資判断）\r\n"
    "　投資に関する最終判断は、利用者ご自身の責任において行ってください。\r\n"
    "第5条（自動売買機能）\r\n"
    "　MetaTrader4と連携する自動売買機能およびシグナルコピー機能の利用により\r\n"
    "　生じた損失について、当方は一切の責任を負いません。\r\n"
    "第6条（禁止事項）\r\n"
    "　本ツールの複製、改変、逆アセンブル、再配布および営利目的での転用を禁止します。\r\n"
    "第7条（サービスの変更・停止）\r\n"
    "　当方は、事前の通知なく本ツールおよび情報配信の内容を変更し、\r\n"
    "　または提供を停止することがあります。\r\n"
    "第8条（免責）\r\n"
    "　本ツールの利用または利用できないことにより生じたいかなる損害についても、\r\n"
    "　当方は責任を負わないものとします。\r\n"
    "第9条（規約の変更）\r\n"
    "　当方は、必要に応じて本規約を変更できるものとします。変更後の規約は、\r\n"
    "　本ツール上に表示した時点から効力を生じるものとします。\r\n"
    "\r\n"
    "2013年9月4日　制定\r\n";

// True when the stored acceptance time (signed 32-bit seconds since 1970) is earlier than
// 2013-09-04 00:00:00 local time, the date of the terms in force.
bool TermsAcceptanceNeeded(int32_t termsAcceptedAt);

// The value stored on acceptance: the low 32 bits of `now`.
int32_t AcceptanceStamp(int64_t now);
