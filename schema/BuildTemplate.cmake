# Builds the empty database template with isql and the embedded engine.
# Called as: cmake -DISQL=... -DSQL=... -DRECHTEN=... -DOUT=... -DLOCK=<folder>
#                  -P BuildTemplate.cmake
# The file is made under a temporary name and renamed when complete, so a
# failed build never leaves a half-made template behind.
set(tmp "${OUT}.tmp")
set(script "${OUT}.create.sql")
file(REMOVE "${tmp}" "${script}")
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${script}"
    "SET SQL DIALECT 3;\n"
    "CREATE DATABASE '${tmp}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n"
    "INPUT '${SQL}';\n"
    "INPUT '${RECHTEN}';\n"
    "COMMIT;\n")
# The engine's lock files go to a folder of the build's own: the machine's shared one may
# belong to the server's user. A FIREBIRD_LOCK of the caller's is kept.
if(NOT DEFINED ENV{FIREBIRD_LOCK} OR "$ENV{FIREBIRD_LOCK}" STREQUAL "")
    file(MAKE_DIRECTORY "${LOCK}")
    file(CHMOD "${LOCK}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(ENV{FIREBIRD_LOCK} "${LOCK}")
endif()
execute_process(COMMAND "${ISQL}" -q -b -i "${script}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${script}")
if(NOT rc EQUAL 0 OR err MATCHES "Statement failed|SQLSTATE")
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Building ${OUT} failed (${rc}):\n${out}\n${err}")
endif()
file(RENAME "${tmp}" "${OUT}")
