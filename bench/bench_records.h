// The record of 20 fields that reaches every provider of the value
// factory, as a free-format program: identifiers, dates and times, amounts,
// counts, rates, random magnitudes, names, e-mail addresses, codes, flags,
// random text, floating point, level-88 values and VALUE clauses.
#pragma once

namespace trellan_bench {

inline constexpr const char* kTwentyFieldProgram =
    "IDENTIFICATION DIVISION.\nPROGRAM-ID. B.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
    "01 CUST-REC.\n"
    "   05 CUST-ID PIC 9(8).\n"
    "   05 ACCT-NO PIC X(10).\n"
    "   05 BIRTH-DATE PIC 9(8).\n"
    "   05 OPEN-DATE PIC X(10).\n"
    "   05 START-TIME PIC 9(6).\n"
    "   05 AMOUNT PIC S9(7)V99.\n"
    "   05 BALANCE PIC ZZ,ZZ9.99-.\n"
    "   05 ITEM-CNT PIC 9(3).\n"
    "   05 INT-RATE PIC 9V99.\n"
    "   05 WEIGHT PIC 9(5)V99.\n"
    "   05 CUST-NAME PIC X(30).\n"
    "   05 CUST-EMAIL PIC X(40).\n"
    "   05 STATE PIC XX.\n"
    "   05 STATUS-CD PIC X(4).\n"
    "   05 ACTIVE-FLAG PIC X.\n"
    "   05 REMARKS PIC X(50).\n"
    "   05 SCORE COMP-1.\n"
    "   05 RISK-LEVEL PIC 9.\n"
    "      88 RISK-LOW VALUE 1 THRU 3.\n"
    "      88 RISK-HIGH VALUE 7 8 9.\n"
    "   05 REGION PIC X(3) VALUE 'EUR'.\n"
    "   05 LIMIT-AMT PIC 9(5) VALUE 25000.\n"
    "PROCEDURE DIVISION.\n    STOP RUN.\n";

}  // namespace trellan_bench
