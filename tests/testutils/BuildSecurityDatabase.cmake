# Makes the security database of the tests' own Firebird server, with the embedded engine run
# under a configuration of its own: the database holds only SYSDBA, whose password (random)
# goes into a file only the build's user may read. Each server the tests start takes a copy
# and gives SYSDBA a password of its own before any test uses it.
# Called as: cmake -DISQL=... -DROOT=<the package's Firebird folder> -DOUT=... -DPASSWORD_FILE=...
#                  -P BuildSecurityDatabase.cmake
get_filename_component(dir "${OUT}" DIRECTORY)
set(work "${OUT}.work")
file(REMOVE_RECURSE "${work}")
file(REMOVE "${OUT}" "${PASSWORD_FILE}")
file(MAKE_DIRECTORY "${dir}" "${work}/root" "${work}/lock")
file(CHMOD "${work}" "${work}/lock" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(part plugins intl lib firebird.msg plugins.conf)
    file(CREATE_LINK "${ROOT}/${part}" "${work}/root/${part}" SYMBOLIC)
endforeach()
set(tmp "${work}/security3.fdb")
file(WRITE "${work}/root/firebird.conf" "SecurityDatabase = ${tmp}\nUserManager = Srp\n")

string(RANDOM LENGTH 20 password)
file(WRITE "${work}/create.sql"
    "CREATE DATABASE '${tmp}' USER 'SYSDBA';\n"
    "CREATE USER SYSDBA PASSWORD '${password}' USING PLUGIN Srp;\n"
    "COMMIT;\n")
set(ENV{FIREBIRD} "${work}/root")
set(ENV{FIREBIRD_LOCK} "${work}/lock")
execute_process(COMMAND "${ISQL}" -q -b -i "${work}/create.sql"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "Statement failed|SQLSTATE")
    file(REMOVE_RECURSE "${work}")
    message(FATAL_ERROR "Building ${OUT} failed (${rc}):\n${out}\n${err}")
endif()
file(WRITE "${work}/password" "${password}")
file(CHMOD "${work}/password" PERMISSIONS OWNER_READ OWNER_WRITE)
file(RENAME "${work}/password" "${PASSWORD_FILE}")
file(RENAME "${tmp}" "${OUT}")
file(REMOVE_RECURSE "${work}")
