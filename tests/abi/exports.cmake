# The shared library exports its 17 functions and nothing else, imports the tuning library, and needs no database.
execute_process(COMMAND ${NM} -D --defined-only --format=just-symbols ${LIBRARY} OUTPUT_VARIABLE exported
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" exported "${exported}")
set(expected
    quel_mar_GetAllocateSize quel_mar_Preprocess quel_mar_Init quel_mar_Calc quel_mar_Uninit
    quelmar_if3_init quelmar_if3_calc quelmar_if3_delete quelmar_memory_select
    quelmar_if3_sync_init quelmar_if3_sync_calc quelmar_if3_sync_delete
    quelmar_if3_sw_ltms_fw_ltms_part quelmar_if3_sw_ltms_fw_ltm_part quelmar_if3_ltm_ct_refined
    quelmar_if3_ltms_refined quelmar_if3_get_fw_info)
list(SORT exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "exported: ${exported}\nexpected: ${expected}")
endif()

execute_process(COMMAND ${READELF} --dynamic --dyn-syms --wide ${LIBRARY} OUTPUT_VARIABLE dynamic
                COMMAND_ERROR_IS_FATAL ANY)
foreach(needed libtcx_curvekit.so "UND curvekit_init" "UND curvekit_db_query" "UND curvekit_db_param_id_by_module"
               "UND curvekit_db_delete" "UND __android_log_vprint" "UND __system_property_get" "UND __system_property_set")
    if(NOT dynamic MATCHES "${needed}")
        message(FATAL_ERROR "missing: ${needed}")
    endif()
endforeach()
if(dynamic MATCHES "sqlite|lz4")
    message(FATAL_ERROR "the library links the parameter database's libraries")
endif()
