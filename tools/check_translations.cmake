# Reads the sources into a copy of each catalogue and fails when a copy holds a text with no
# translation: one new in the sources, or one left unfinished in the catalogue.
#   cmake -DLUPDATE=... -DCATALOGUES=a.ts;b.ts -DSOURCES=x.cpp;y.h -DCOPY_FOLDER=... -P this
file(MAKE_DIRECTORY ${COPY_FOLDER})
string(REPLACE ";" "\n" source_list "${SOURCES}")
file(WRITE ${COPY_FOLDER}/sources.lst "${source_list}\n")
foreach(catalogue IN LISTS CATALOGUES)
    get_filename_component(name ${catalogue} NAME)
    file(COPY_FILE ${catalogue} ${COPY_FOLDER}/${name})
    execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete
                            @${COPY_FOLDER}/sources.lst -ts ${COPY_FOLDER}/${name}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(STRINGS ${COPY_FOLDER}/${name} unfinished REGEX "type=\"unfinished\"")
    list(LENGTH unfinished count)
    if(count GREATER 0)
        message(FATAL_ERROR "${name}: ${count} text(s) without a translation. Run "
                            "lupdate on src/ into ${catalogue} and translate them.")
    endif()
endforeach()
