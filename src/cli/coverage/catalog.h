// The variation catalog: every I/O variation an artifact reports on.
//
// A catalog file is CSV (UTF-8) with a header naming at least the columns
// id, verb and qualifiers; the optional columns supported ("yes", the
// default, or "no") and notes follow any order. Without a file the built-in
// catalog below is used: the I/O variations of the statements this toolkit
// models.
//
//   id                     verb      qualifiers
//   OPEN-INPUT             OPEN      INPUT
//   OPEN-OUTPUT            OPEN      OUTPUT
//   OPEN-I-O               OPEN      I-O
//   OPEN-EXTEND            OPEN      EXTEND
//   CLOSE                  CLOSE
//   READ-SEQUENTIAL        READ      SEQUENTIAL
//   READ-NEXT              READ      NEXT
//   READ-KEY               READ      KEY
//   READ-INTO              READ      INTO
//   READ-AT-END            READ      AT END
//   READ-NOT-AT-END        READ      NOT AT END
//   READ-INVALID-KEY       READ      INVALID KEY
//   WRITE-FROM             WRITE     FROM
//   WRITE-ADVANCING        WRITE     ADVANCING
//   WRITE-INVALID-KEY      WRITE     INVALID KEY
//   WRITE-AT-END-OF-PAGE   WRITE     AT END-OF-PAGE
//   REWRITE-INVALID-KEY    REWRITE   INVALID KEY
//   DELETE-INVALID-KEY     DELETE    INVALID KEY
//   START-KEY              START     KEY
//   START-INVALID-KEY      START     INVALID KEY
//   ACCEPT-FROM-DATE       ACCEPT    FROM DATE
//   ACCEPT-FROM-DAY        ACCEPT    FROM DAY
//   ACCEPT-FROM-TIME       ACCEPT    FROM TIME
//   ACCEPT-FROM-CONSOLE    ACCEPT    FROM CONSOLE
//   DISPLAY-UPON           DISPLAY   UPON
//   EXEC-SQL-SELECT-INTO   EXEC SQL  SELECT INTO
//   EXEC-SQL-FETCH         EXEC SQL  FETCH
//   EXEC-SQL-INSERT        EXEC SQL  INSERT
//   EXEC-SQL-UPDATE        EXEC SQL  UPDATE
//   EXEC-SQL-DELETE        EXEC SQL  DELETE
//   EXEC-SQL-OPEN-CURSOR   EXEC SQL  OPEN CURSOR
//   EXEC-SQL-CLOSE-CURSOR  EXEC SQL  CLOSE CURSOR
//   CALL-BY-REFERENCE      CALL      BY REFERENCE
//   CALL-BY-CONTENT        CALL      BY CONTENT
//   CALL-BY-VALUE          CALL      BY VALUE
//   CALL-ON-EXCEPTION      CALL      ON EXCEPTION
//
// Every built-in variation is supported and has no note.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trellan::cli::coverage {

struct CatalogEntry {
    std::string id;
    std::string verb;
    std::string qualifiers;
    bool supported = true;
    std::optional<std::string> notes;  // none for an empty note
};

const std::vector<CatalogEntry>& built_in_catalog();

// The catalog in the CSV file at `path`. A missing file throws
// platform::FileNotFoundError; a missing column, an empty or repeated id, a
// supported value other than yes and no, an unterminated quote or text that
// is not UTF-8 throws platform::ValueError naming the path and the row.
std::vector<CatalogEntry> read_catalog(const std::string& path);

}  // namespace trellan::cli::coverage
