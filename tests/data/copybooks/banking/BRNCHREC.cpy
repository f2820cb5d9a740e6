      * brnchrec - branch reference record
      * record length: 80 bytes
       01  brn-branch-rec.
           05  brn-branch-id               pic 9(4).
           05  brn-branch-name             pic x(30).
           05  brn-region-code             pic a(2).
           05  brn-open-date               pic 9(8).
           05  brn-deposits-ytd            pic s9(13)v99 comp-3.
           05  brn-staff-count             pic s9(4) binary.
           05  brn-manager-id              pic x(6).
           05  brn-flags.
               10  brn-atm-flag            pic x.
                   88  brn-has-atm         value 'Y'.
               10  brn-vault-flag          pic x.
           05  brn-phone                   pic 9(10) display.
           05  filler                      pic x(8).
