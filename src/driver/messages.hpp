// The console texts of the program, as UTF-8 text. They are written in the
// character set of the user's locale: UTF-8 as they stand, any other as the
// Shift-JIS bytes of code page 932 (half-width katakana as the single bytes
// A1-DF). "%s" marks where a name goes; \a is the bell.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace murke::messages {

inline constexpr std::string_view usage_1 =
    "USAGE: MURKE ﾌｧｲﾙ名 [出力ﾌｧｲﾙ名][-L][-I][--関数名][-Oxxx][-A][-G][-N][-K][-E]\n";

inline constexpr std::string_view usage_2 =
    "\tBDSのCRLﾌｧｲﾙ用 Z80逆アセンブラ。 MS-DOS 2.11以上。\n";

inline constexpr std::string_view usage_3 =
    "\n\t\tオプション\n";

inline constexpr std::string_view usage_4 =
    "\t-L 関数名のリスト表示。\n";

inline constexpr std::string_view usage_5 =
    "\t-I 8080コードのみニーモニックに変換。Z80拡張はDB疑似命令。\n";

inline constexpr std::string_view usage_6 =
    "\t--xxxx で指定した関数だけ逆アセンブル。 xxxxはファイル名";

inline constexpr std::string_view usage_7 =
    "\n\t-Oxxx COMファイル以外のORGを16進数指定。\n";

inline constexpr std::string_view usage_8 =
    "\t\t例えば8000Hから始まるプログラムは -o8000 と指定。\n";

inline constexpr std::string_view usage_9 =
    "\t-A 書き込みファイルは追加書き込みとする。(append)\n";

inline constexpr std::string_view usage_10 =
    "\t-G ファイル書き込み時の実行状況を表示しない。\n";

inline constexpr std::string_view usage_11 =
    "\t-N 文字列を判別しない。\n";

inline constexpr std::string_view usage_12 =
    "\t-K 半角カタカナも文字列判別しようとする。\n";

inline constexpr std::string_view usage_complete =
    "\t-E 再アセンブルできる完全なリストを出力する。\n";

inline constexpr std::string_view usage_13 =
    "\n\t\tCRLオブジェクト逆アセンブラ MURKE-x ver 1.41\n\t\t\t";

inline constexpr std::string_view banner =
    "\tCRL逆ｱｾﾝﾌﾞﾗMURKE-x  ver1.41\n";

inline constexpr std::string_view first_argument_not_file =
    "最初の引数に読み込みファイル指定がない。\n\a";

inline constexpr std::string_view k_and_n =
    "-k と -n は同時指定不可。\a";

inline constexpr std::string_view input_not_opened =
    "ファイルが開かない。[%s]\n\a";

inline constexpr std::string_view tables_not_reserved =
    "ｴﾗｰ :  ｺﾞﾒﾝﾈ｡ﾒﾓﾘ ﾘｮｳｲｷ ｶｸﾎ ﾃﾞｷｽﾞ\a\n";

inline constexpr std::string_view no_code_buffer =
    "ﾒﾓﾘ ﾀﾘﾅｲ\a\n";

inline constexpr std::string_view close_error =
    "ファイルクローズエラー\n";

inline constexpr std::string_view output_not_created =
    "ファイルを作れない。[%s]\a\n";

inline constexpr std::string_view writing_to =
    "[%s]に書き込み。\n\n";

inline constexpr std::string_view disk_full =
    "ディスクがいっぱいです。\n\a";

inline constexpr std::string_view ctrl_c =
    "^C ｶﾞ ｵｻﾚﾀｶﾗ ﾔﾒﾙﾈ｡\a\n";

inline constexpr std::string_view function_not_found =
    "関数がみつからない。 [%s] -L で確認して下さい。\n";

inline constexpr std::string_view seek_error_1 =
    "ﾌｧｲﾙ ｼｰｸ ｴﾗｰ1\n\a";

inline constexpr std::string_view seek_error_2 =
    "ﾌｧｲﾙ ｼｰｸ ｴﾗｰ2\n\a";

inline constexpr std::string_view function_too_large =
    "関数が多すぎる。\n\a";

inline constexpr std::string_view too_many_labels =
    "この関数はラベルが多すぎる。\n\a";

inline constexpr std::string_view argument_too_long =
    "引数が長すぎる。[%s]\n\a";

inline constexpr std::string_view directory_broken =
    "ﾃﾞｨﾚｸﾄﾘが壊れている。[%s]\n\a";

inline constexpr std::string_view needed_name_too_long =
    "必要関数名が長すぎる。[%s]\n\a";

inline constexpr std::string_view needed_list_too_long =
    "必要関数ﾘｽﾄが長すぎる。[%s]\n\a";

inline constexpr std::string_view output_is_input =
    "入力ﾌｧｲﾙには書き込めない。[%s]\n\a";

inline constexpr std::string_view console_closed =
    "標準出力が閉じている。\n\a";

inline constexpr std::string_view output_is_crl =
    "CRLﾌｧｲﾙには書き込めない。[%s]\n\a";

inline constexpr std::string_view file_cut_off =
    "ﾌｧｲﾙが途中で切れている。[%s]\n\a";

inline constexpr std::string_view several_matches =
    "同じ名前のﾌｧｲﾙが複数ある。[%s]\n\a";

// The credit line that closes the usage text and follows the banner.
inline constexpr std::string_view credit = "(C) 2026 MURKE-x developers\n";

// The message in `charset` with its "%s" replaced by `argument`. The argument
// (a file or function name) is the user's or the file's bytes and is put in
// as it stands, never converted.
std::string in_charset(MessageCharset charset, std::string_view message, std::string_view argument = {});

// The message with its "%s" replaced by `argument`, taken as plain bytes.
std::string with_argument(std::string_view message, std::string_view argument);

}  // namespace murke::messages

namespace murke {

// Prints `message` (its "%s" filled with `argument`) on the console in the
// user's character set.
void tell(Platform& platform, std::string_view message, std::string_view argument = {});

}  // namespace murke
